// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qalt {

// The limits that follow the motor's maximum speed N (Pn904), kept as 16-bit words with -N as
// its two's complement. Whether a word is shown signed or unsigned is the reader's business.
struct RuntimeLimitWords {
  std::array<std::uint16_t, 8> Pn304To311Min{};
  std::array<std::uint16_t, 8> Pn304To311Max{};
  std::uint16_t Pn406Max = 0;
  std::uint16_t Pn407Min = 0;
  std::uint16_t Pn708Max = 0;
  // Nothing derives this one from N. It mirrors Pn402's maximum of 3000 (same unit, 0.1%): an
  // unset lower limit of 0 would let Pn403, a reverse torque limit, take no value but 0.
  std::uint16_t Pn403Min = static_cast<std::uint16_t>(-3000);

  // Sets the limits that belong to one sheet from N: sheet 3 the eight speed limits, sheet 4 the
  // Max of Pn406 and the Min of Pn407, sheet 7 the Max of Pn708. Other sheets have none.
  void ApplyMaxSpeed(int sheet, std::uint16_t n);

  bool operator==(const RuntimeLimitWords&) const = default;
};

enum class LimitBound { Min, Max };

// The run-time limit behind a parameter's Min or Max, read as the sheet shows it and the edit
// check compares it: the Max of Pn406 and Pn708 unsigned, every other one signed. Nothing when
// that bound of that parameter is a fixed number.
std::optional<std::int32_t> RuntimeLimitValue(const RuntimeLimitWords& limits, std::uint16_t number,
                                              LimitBound bound);

}  // namespace qalt
