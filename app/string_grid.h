#pragma once

#include <QTableWidget>

#include "catalogue/cell_sink.h"

namespace qalt {

// A grid of text cells whose first rows and columns can be fixed (drawn as headers, never
// selected or edited), over a Qt item view. Sheets are rendered into it cell by cell.
class StringGrid : public QTableWidget, public CellSink {
  Q_OBJECT

 public:
  explicit StringGrid(QWidget* parent = nullptr);

  void SetColCount(int count) override { setColumnCount(count); }
  void SetRowCount(int count) override { setRowCount(count); }
  void SetFixedCols(int count) override;
  void SetFixedRows(int count) override;
  void SetColWidth(int col, int width) override { setColumnWidth(col, width); }
  void SetCell(int col, int row, const std::string& text) override;

  QString Cell(int col, int row) const;

  // Whether a selected cell opens an editor; off closes one that is open.
  bool Editing() const { return editTriggers() != QAbstractItemView::NoEditTriggers; }
  void SetEditing(bool editing);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }

 private:
  bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }
  void StyleCell(QTableWidgetItem* cell, bool fixed) const;

  int fixedCols_ = 0;
  int fixedRows_ = 0;
};

}  // namespace qalt
