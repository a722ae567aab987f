#pragma once

#include <array>
#include <cstdint>

namespace qalt {

// The limits that follow the motor's maximum speed N (Pn904), kept as 16-bit words with -N as
// its two's complement. Whether a word is shown signed or unsigned is the reader's business.
struct RuntimeLimitWords {
  std::array<std::uint16_t, 8> Pn304To311Min{};
  std::array<std::uint16_t, 8> Pn304To311Max{};
  std::uint16_t Pn406Max = 0;
  std::uint16_t Pn407Min = 0;
  std::uint16_t Pn708Max = 0;
  // Nothing derives this one from N; it stays as it is.
  std::uint16_t Pn403Min = 0;

  // Sets the limits that belong to one sheet from N: sheet 3 the eight speed limits, sheet 4 the
  // Max of Pn406 and the Min of Pn407, sheet 7 the Max of Pn708. Other sheets have none.
  void ApplyMaxSpeed(int sheet, std::uint16_t n);
};

}  // namespace qalt
