// SPDX-License-Identifier: GPL-3.0-or-later
#include "values/parameter_number.h"

#include <cstdio>

namespace qalt {

// Turns parameter numbers into names and back; parsing checks the form alone, so 999 parses
// although sheet 9 has no such slot, and HasSlot must still decide before a store lookup.
std::string ParameterName(std::uint16_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "Pn%03u", static_cast<unsigned>(number));
  return text;
}

std::optional<std::uint16_t> ParseParameterName(std::string_view text) {
  if (text.size() == 5 && (text[0] == 'P' || text[0] == 'p') &&
      (text[1] == 'N' || text[1] == 'n')) {
    text.remove_prefix(2);
  }
  // A five-character text without the prefix was not shortened above, so it fails here.
  if (text.size() != 3) return std::nullopt;
  std::uint16_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = static_cast<std::uint16_t>(number * 10 + (c - '0'));
  }
  return number;
}

}  // namespace qalt
