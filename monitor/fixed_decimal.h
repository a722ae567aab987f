// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace qalt {

// `value` rounded to `decimals` places, with `decimalPoint` before the decimal digits: "-0.05".
// The same whatever the locale of the C library or of C++ streams, so that files and other
// programs always get the text they expect.
std::string FixedDecimal(double value, int decimals, char decimalPoint = '.');

}  // namespace qalt
