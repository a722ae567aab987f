// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace qalt::cli {

// Columns a UTF-8 text takes on a terminal: East Asian wide characters take two.
std::size_t DisplayWidth(std::string_view utf8);

// Rows of cells as aligned columns for people, two blanks apart.
void PrintAligned(const std::vector<std::vector<std::string>>& rows, std::ostream& out);

// Rows of cells separated by tabs, exactly the cell texts.
void PrintTabSeparated(const std::vector<std::vector<std::string>>& rows, std::ostream& out);

}  // namespace qalt::cli
