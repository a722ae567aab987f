// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/text_table.h"

#include <algorithm>

namespace qalt::cli {
namespace {

// Prints rows as aligned columns or tab-separated text. Alignment counts terminal columns instead
// of bytes: DisplayWidth decodes the UTF-8 and counts two for characters in the ranges here, such
// as Chinese ones, and one for others.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
         (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the lead byte's payload bits. For E4 B8 AD the mask is 0x0F, which leaves 4; the next
    // two bytes make it 0x4E2D, two columns wide.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The second bound keeps a sequence cut off at the end from reading past the text.
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    width += IsWide(c) ? 2 : 1;
    i += length;
  }
  return width;
}

void PrintAligned(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  std::vector<std::size_t> widths;
  for (const auto& row : rows) {
    // Rows may differ in length; the widths grow to the longest.
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t col = 0; col < row.size(); ++col) {
      widths[col] = std::max(widths[col], DisplayWidth(row[col]));
    }
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t col = 0; col < row.size(); ++col) {
      line += row[col];
      // Two spaces part the columns; the last cell gets no trailing blanks.
      if (col + 1 < row.size()) line.append(widths[col] - DisplayWidth(row[col]) + 2, ' ');
    }
    out << line << '\n';
  }
}

void PrintTabSeparated(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
  for (const auto& row : rows) {
    for (std::size_t col = 0; col < row.size(); ++col) out << (col ? "\t" : "") << row[col];
    out << '\n';
  }
}

}  // namespace qalt::cli
