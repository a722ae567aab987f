#include "values/runtime_limits.h"

namespace qalt {
namespace {

// -n as a 16-bit two's complement word.
std::uint16_t Negated(std::uint16_t n) {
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

}  // namespace qalt
