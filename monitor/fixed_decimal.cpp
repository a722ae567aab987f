// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/fixed_decimal.h"

#include <charconv>

namespace qalt {

std::string FixedDecimal(double value, int decimals, char decimalPoint) {
  // Enough for any double in fixed notation with the few decimals the monitor uses.
  char text[352];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return {};
  std::string fixed(text, end);
  if (const auto point = fixed.find('.'); point != std::string::npos) fixed[point] = decimalPoint;
  return fixed;
}

}  // namespace qalt
