// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "values/sheet_layout.h"

namespace qalt {

// Slots the value store keeps for each sheet, Pn0xx to Pn9xx.
inline constexpr std::array<int, kSheetCount> kSheetSlotCount = [] {
  std::array<int, kSheetCount> counts{};
  for (const int sheet : ParameterSheets()) counts[sheet] = kSheetLayouts[sheet].slotCount;
  return counts;
}();

inline constexpr int kMonitorItemCount = 23;

// The parameters the program reads for what they say of the drive itself.
// Pn000: its digits name the drive model.
inline constexpr std::uint16_t kModelParameter = 0;
// Pn901: the drive's software version.
inline constexpr std::uint16_t kSoftwareVersionParameter = 901;
// Pn904: the motor's maximum speed, which sets the limits "N" and "-N" of the speeds that follow
// it.
inline constexpr std::uint16_t kMaxSpeedParameter = 904;

// The sheet index that stands for no sheet at all: no tab selected, or the grid showing a monitor
// page or nothing.
inline constexpr std::uint16_t kNoSheet = 65535;

constexpr int SheetOf(std::uint16_t number) {
  return number / 100;
}
constexpr int IndexInSheet(std::uint16_t number) {
  return number % 100;
}

// Whether the value store has a slot for this parameter number.
constexpr bool HasSlot(std::uint16_t number) {
  const int sheet = SheetOf(number);
  return IsParameterSheet(sheet) && IndexInSheet(number) < kSheetSlotCount[sheet];
}

// "Pn" and three digits: 904 gives "Pn904", 3 gives "Pn003".
std::string ParameterName(std::uint16_t number);

// Accepts "Pn904", "pn904" or "904" (three digits); nothing else.
std::optional<std::uint16_t> ParseParameterName(std::string_view text);

}  // namespace qalt
