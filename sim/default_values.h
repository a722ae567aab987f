// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qalt {

// Pn000 of a fresh simulated drive: digits 0-7-1, a drive with the Pn7xx sheet.
inline constexpr std::string_view kDefaultModelText = "0071";

// The value text a fresh simulated drive holds for a parameter: a factory setting inside the
// parameter's limits, "0000" where zero is the natural setting. "None" for a number the drive
// has no slot for.
std::string DefaultValueText(std::uint16_t number);

}  // namespace qalt
