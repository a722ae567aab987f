#pragma once

#include <array>
#include <span>
#include <string_view>

namespace qalt {

// A page of the online monitor: the items its poll reads in ascending order, and the ones whose
// text is also kept as a signed number.
struct MonitorPageItems {
  std::string_view caption;
  int firstItem;
  int lastItem;
  int firstDecoded;  // items firstDecoded..lastItem are decoded
};

inline constexpr std::array<MonitorPageItems, 3> kMonitorPages = {{
    {"Motor", 0, 3, 0},
    {"Pulse", 4, 11, 10},
    {"Advance", 12, 15, 12},
}};

}  // namespace qalt
