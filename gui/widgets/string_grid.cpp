// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/string_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <algorithm>

#include "gui/widgets/palette_colours.h"

namespace qalt {
namespace {

const QColor kNotedCell(255, 214, 153);     // amber: stands out without hiding the text
const QColor kRemindedCell(189, 219, 255);  // pale blue: set apart from a warning

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Characters the key filter decides on: printable ones, and Enter and Backspace, which it
// counts. Delete and control characters such as Ctrl+V's are editing commands, not entries.
bool IsTypedCharacter(QChar c) {
  return c.isPrint() || c == QChar('\r') || c == QChar('\b');
}

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
  // Fixed and cell lines, range selection, column sizing; editing is switched on per cell.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The arrow keys move between cells; Tab goes on to the window's next control, as in a form.
  setTabKeyNavigation(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  auto* delegate = new CellEditorDelegate(*this);
  setItemDelegate(delegate);
  connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { EndEntry(); });
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
    carriedOver_ = false;
    if (row >= 0) chosenRowName_ = Cell(0, row);
    if (OnSelectCell && row >= 0 && col >= 0) OnSelectCell(col, row);
  });
  connect(this, &QTableWidget::cellPressed, this, [this](int row, int col) {
    if (row == currentRow() && col == currentColumn()) CellChosen();
  });
}

void StringGrid::SetFixedCols(int count) {
  if (count == fixedCols_) return;
  fixedCols_ = count;
  RestyleCells();
}

void StringGrid::SetFixedRows(int count) {
  if (count == fixedRows_) return;
  fixedRows_ = count;
  RestyleCells();
}

void StringGrid::RestyleCells() {
  for (int row = 0; row < rowCount(); ++row) {
    for (int col = 0; col < columnCount(); ++col) {
      if (QTableWidgetItem* cell = item(row, col)) StyleCell(cell, IsFixed(col, row));
    }
  }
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

void StringGrid::WidenColumnsToTexts() {
  // Each cell as the delegate would draw it, with the style's margins, in the grid's font; one
  // pixel more for the grid line drawn inside the column.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int gridLine = showGrid() ? 1 : 0;
  for (int col = 0; col < columnCount(); ++col) {
    int needed = 0;
    for (int row = 0; row < rowCount(); ++row) {
      const QModelIndex cell = model()->index(row, col);
      needed = std::max(needed, NeededWidth(option, cell));
    }
    if (needed + gridLine > columnWidth(col)) setColumnWidth(col, needed + gridLine);
  }
}

int StringGrid::NeededWidth(const QStyleOptionViewItem& option, const QModelIndex& cell) {
  const QString text = cell.data(Qt::DisplayRole).toString();
  if (const auto known = neededWidths_.constFind(text); known != neededWidths_.cend()) {
    return *known;
  }
  // Texts come and go with the values shown; a bound keeps the memory from growing for ever.
  constexpr qsizetype kMostRemembered = 4096;
  if (neededWidths_.size() >= kMostRemembered) neededWidths_.clear();
  const int width = itemDelegateForIndex(cell)->sizeHint(option, cell).width();
  neededWidths_.insert(text, width);
  return width;
}

void StringGrid::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    neededWidths_.clear();
  }
  QTableWidget::changeEvent(event);
}

QString StringGrid::Cell(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell ? cell->text() : QString();
}

void StringGrid::SetEditing(bool editing) {
  if (!editing) DropEntry();
  EditTriggers triggers = QAbstractItemView::NoEditTriggers;
  if (editing) {
    triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed;
    if (!carriedOver_) triggers |= QAbstractItemView::AnyKeyPressed;
  }
  setEditTriggers(triggers);
}

void StringGrid::CellChosen() {
  if (!carriedOver_) return;
  carriedOver_ = false;
  if (Editing()) SetEditing(true);
}

void StringGrid::DropEntry() {
  if (!EntryOpen()) return;
  const QModelIndex cell = entryCell_.isValid() ? QModelIndex(entryCell_) : currentIndex();
  if (QWidget* editor = indexWidget(cell)) {
    closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  }
  EndEntry();
}

void StringGrid::EndEntry() {
  entryCell_ = QPersistentModelIndex();
  if (OnEntryEnded) OnEntryEnded();
}

void StringGrid::SelectCurrentCellAgain() {
  if (currentRow() < 0 || currentColumn() < 0) return;
  // Chosen on another sheet's rows: what the user meant is no longer on screen.
  if (Cell(0, currentRow()) != chosenRowName_) {
    ForgetCurrentCell();
    return;
  }
  carriedOver_ = true;
  if (OnSelectCell) OnSelectCell(currentColumn(), currentRow());
}

void StringGrid::ForgetCurrentCell() {
  DropEntry();
  SetEditing(false);
  clearSelection();
  setCurrentIndex(QModelIndex());
  carriedOver_ = false;
  chosenRowName_.clear();
}

void StringGrid::SetCellNote(int col, int row, const QString& note, NoteKind kind) {
  QTableWidgetItem* cell = item(row, col);
  if (!cell) return;
  cell->setToolTip(note);
  const QColor& colour = kind == NoteKind::Warning ? kNotedCell : kRemindedCell;
  cell->setBackground(note.isEmpty() ? QBrush() : QBrush(colour));
  cell->setForeground(note.isEmpty() ? QBrush() : QBrush(TextOnMarkColour()));
}

bool StringGrid::HasCellNote(int col, int row) const {
  const QTableWidgetItem* cell = item(row, col);
  return cell && !cell->toolTip().isEmpty();
}

QString StringGrid::ToQtInputMask(const QString& mask) {
  QString qtMask;
  for (const QChar c : mask) qtMask += c == '0' ? QChar('9') : c;
  return qtMask;
}

void StringGrid::StyleCell(QTableWidgetItem* cell, bool fixed) const {
  // Only what changes is set: each change repaints the cell, and a monitor tick refills them all.
  cell->setToolTip(QString());
  const Qt::ItemFlags flags = fixed ? Qt::ItemFlags(Qt::ItemIsEnabled)
                                    : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  if (cell->flags() != flags) cell->setFlags(flags);
  cell->setBackground(fixed ? palette().button() : QBrush());
  // A header's text on the button colour, a value's on the base colour, as the palette pairs them.
  cell->setForeground(fixed ? palette().buttonText() : QBrush());
}

bool StringGrid::FilterKey(const QKeyEvent* event) {
  const QString text = event->text();
  // Keys without a character (arrows, F2) and Escape or Tab keep their usual meaning; the
  // filter decides on typed characters only.
  const bool command = (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
  if (!OnKeyPress || text.size() != 1 || !IsTypedCharacter(text.front()) || command ||
      event->key() == Qt::Key_Escape || event->key() == Qt::Key_Tab ||
      event->key() == Qt::Key_Backtab) {
    return true;
  }
  return OnKeyPress(text.front());
}

void StringGrid::keyPressEvent(QKeyEvent* event) {
  if (!FilterKey(event)) return;
  // Enter opens the editor on a cell that may be edited, as it closes an open one.
  if (IsEnter(event->key()) && Editing() && state() != QAbstractItemView::EditingState) {
    edit(currentIndex());
    return;
  }
  QTableWidget::keyPressEvent(event);
}

CellEditorDelegate::CellEditorDelegate(StringGrid& grid)
    : QStyledItemDelegate(&grid), grid_(grid) {}

QWidget* CellEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (line && grid_.OnGetEditMask) {
    const QString mask = grid_.OnGetEditMask(index.column(), index.row());
    if (!mask.isEmpty()) line->setInputMask(StringGrid::ToQtInputMask(mask));
  }
  if (line) {
    connect(line, &QLineEdit::textEdited, &grid_, [grid = &grid_] {
      if (grid->OnEntryEdited) grid->OnEntryEdited();
    });
  }
  grid_.entryCell_ = index;
  grid_.CellChosen();
  if (grid_.OnEntryStarted) grid_.OnEntryStarted(index.column(), index.row());
  return editor;
}

void CellEditorDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

bool CellEditorDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(object, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (!grid_.FilterKey(key)) return true;
  if (IsEnter(key->key())) {
    // Close at once with the text as it stands, filled mask or not: the check decides.
    const QPointer<QWidget> editor = static_cast<QWidget*>(object);
    const QModelIndex cell = grid_.entryCell_;
    if (cell.isValid()) {
      QStyledItemDelegate::setModelData(editor, grid_.model(), cell);
      const auto* line = qobject_cast<QLineEdit*>(editor);
      if (line && grid_.OnEntryConfirmed) grid_.OnEntryConfirmed(cell.row(), line->text());
    }
    // The check may have shown a box, whose event loop may have closed and deleted the editor
    // (a redraw under it): then there is nothing left to close.
    if (editor) emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace qalt
