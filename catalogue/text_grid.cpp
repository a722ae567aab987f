// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/text_grid.h"

#include <stdexcept>

namespace qalt {

// Keeps the cells as rows of strings that share one column count, with a width for each column.
// The counts have to be set before cells are written: widths and cells are reached through at(),
// so an index outside the current shape throws std::out_of_range instead of growing the grid.
void TextGrid::SetColCount(int count) {
  colCount_ = count;
  widths_.resize(static_cast<std::size_t>(count), 64);
  for (auto& row : cells_) row.resize(static_cast<std::size_t>(count));
}

void TextGrid::SetRowCount(int count) {
  // Added rows get colCount_ empty cells. Rows that stay are left alone, as SetColCount has
  // already brought them to that width.
  cells_.resize(static_cast<std::size_t>(count),
                std::vector<std::string>(static_cast<std::size_t>(colCount_)));
}

void TextGrid::SetColWidth(int col, int width) {
  widths_.at(static_cast<std::size_t>(col)) = width;
}

int TextGrid::ColWidth(int col) const {
  return widths_.at(static_cast<std::size_t>(col));
}

void TextGrid::SetCell(int col, int row, const std::string& text) {
  cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col)) = text;
}

const std::string& TextGrid::Cell(int col, int row) const {
  return cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(col));
}

std::vector<std::string> TextGrid::Row(int row) const {
  return cells_.at(static_cast<std::size_t>(row));
}

}  // namespace qalt
