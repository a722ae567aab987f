// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qalt {

// Where a sheet is rendered, cell by cell: the main window's grid, or a text table for
// qaltctl. Geometry as a string grid has it: column and row counts, fixed header rows and
// columns, column widths in pixels.
class CellSink {
 public:
  virtual ~CellSink() = default;

  virtual void SetColCount(int count) = 0;
  virtual void SetRowCount(int count) = 0;
  virtual void SetFixedCols(int count) = 0;
  virtual void SetFixedRows(int count) = 0;
  virtual void SetColWidth(int col, int width) = 0;
  virtual void SetCell(int col, int row, const std::string& text) = 0;
};

}  // namespace qalt
