// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_message.h"

namespace qalt {

// A parameter's row on a sheet: `row` counts from 1, as the grid's rows under its header do.
struct SheetPlace {
  std::uint16_t number = 0;
  int sheet = 0;
  int row = 0;
};

struct ParameterSearch {
  // The rows that match, in the order of `sheets` and, within a sheet, of its rows.
  std::vector<SheetPlace> matches;
  // Why there is no match: the parameter has no row on the sheets shown, or nothing matches.
  CoreMessage notFound;
};

// Finds the rows of `sheets` that a query names. A parameter number ("312", "Pn312", "pn 312",
// "P312") names its own row; any other text matches every row whose number ("Pn31", "p 31") or
// description in either language holds it. Case, full-width letters and digits, blanks around
// the query, and Simplified against Traditional Chinese characters make no difference.
ParameterSearch SearchParameters(std::string_view query, std::span<const int> sheets);

}  // namespace qalt
