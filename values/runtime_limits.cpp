// SPDX-License-Identifier: GPL-3.0-or-later
#include "values/runtime_limits.h"

namespace qalt {
namespace {

// -n as a 16-bit two's complement word.
std::uint16_t Negated(std::uint16_t n) {
  // The result is reduced modulo 65536: 3000 becomes 62536 (0xF448), which reads back as -3000
  // through int16_t.
  return static_cast<std::uint16_t>(-static_cast<int>(n));
}

}  // namespace

void RuntimeLimitWords::ApplyMaxSpeed(int sheet, std::uint16_t n) {
  switch (sheet) {
    case 3:
      Pn304To311Min.fill(Negated(n));
      Pn304To311Max.fill(n);
      break;
    case 4:
      Pn406Max = n;
      Pn407Min = Negated(n);
      break;
    case 7:
      Pn708Max = n;
      break;
    default:
      break;
  }
}

std::optional<std::int32_t> RuntimeLimitValue(const RuntimeLimitWords& limits, std::uint16_t number,
                                              LimitBound bound) {
  const auto asSigned = [](std::uint16_t word) -> std::int32_t {
    return static_cast<std::int16_t>(word);
  };
  const bool isMin = bound == LimitBound::Min;
  if (number >= 304 && number <= 311) {
    // Pn304 is element 0 and Pn311 element 7, the last of the eight.
    const std::size_t i = number - 304u;
    return asSigned(isMin ? limits.Pn304To311Min[i] : limits.Pn304To311Max[i]);
  }
  // Returned without the signed reading, so a limit of 40000 stays 40000 instead of turning into
  // -25536. The Min of Pn406 matches no branch and ends at nullopt.
  if (number == 406 && !isMin) return limits.Pn406Max;
  if (number == 407 && isMin) return asSigned(limits.Pn407Min);
  if (number == 708 && !isMin) return limits.Pn708Max;
  if (number == 403 && isMin) return asSigned(limits.Pn403Min);
  return std::nullopt;
}

}  // namespace qalt
