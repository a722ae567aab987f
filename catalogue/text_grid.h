// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "catalogue/cell_sink.h"

namespace qalt {

// A grid of text cells in memory: what qaltctl prints, and what tests read back.
class TextGrid final : public CellSink {
 public:
  void SetColCount(int count) override;
  void SetRowCount(int count) override;
  void SetFixedCols(int count) override { fixedCols_ = count; }
  void SetFixedRows(int count) override { fixedRows_ = count; }
  void SetColWidth(int col, int width) override;
  void SetCell(int col, int row, const std::string& text) override;

  int ColCount() const { return colCount_; }
  int RowCount() const { return static_cast<int>(cells_.size()); }
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  int ColWidth(int col) const;
  const std::string& Cell(int col, int row) const;
  std::vector<std::string> Row(int row) const;

 private:
  int colCount_ = 0;
  int fixedCols_ = 0;
  int fixedRows_ = 0;
  std::vector<int> widths_;
  std::vector<std::vector<std::string>> cells_;  // by row, then column
};

}  // namespace qalt
