/*
 * Keeps a table whose fixed cells look and behave like headers while the others accept edits. A
 * cell's flags and background follow from its position and the fixed counts, and are set again
 * when it is written or a count changes, so text may come before or after the counts. SetEditing
 * works on the grid as a whole.
 */
#include "app/string_grid.h"

#include <QHeaderView>

namespace qalt {

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
  // Fixed and cell lines, range selection, column sizing; editing is switched on per cell.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void StringGrid::SetFixedCols(int count) {
  fixedCols_ = count;
  for (int row = 0; row < rowCount(); ++row) {
    for (int col = 0; col < columnCount(); ++col) {
      // Cells without an item are skipped; SetCell styles them when it creates them.
      if (QTableWidgetItem* cell = item(row, col)) StyleCell(cell, IsFixed(col, row));
    }
  }
}

void StringGrid::SetFixedRows(int count) {
  fixedRows_ = count;
  SetFixedCols(fixedCols_);
}

void StringGrid::SetCell(int col, int row, const std::string& text) {
  QTableWidgetItem* cell = item(row, col);
  if (!cell) {
    cell = new QTableWidgetItem;
    setItem(row, col, cell);
  }
  cell->setText(QString::fromStdString(text));
  StyleCell(cell, IsFixed(col, row));
}

// Changing the triggers alone would leave an open editor on screen, so it is closed first.
void StringGrid::SetEditing(bool editing) {
  if (!editing && state() == QAbstractItemView::EditingState) {
    closePersistentEditor(currentItem());
  }
  setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

QString StringGrid::Cell(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void StringGrid::StyleCell(QTableWidgetItem* cell, bool fixed) const {
  if (fixed) {
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setBackground(palette().button());
  } else {
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // An empty brush removes the header colour when a cell stops being fixed.
    cell->setBackground(QBrush());
  }
}

}  // namespace qalt
