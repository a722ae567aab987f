#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qalt {

// Parameter numbers are sheet digit * 100 + index within the sheet: Pn000 to Pn988.
inline constexpr int kSheetCount = 10;

// Slots the value store keeps for each sheet, Pn0xx to Pn9xx.
inline constexpr std::array<int, kSheetCount> kSheetSlotCount = {4,  21, 14, 42, 16,
                                                                 41, 34, 50, 70, 89};

inline constexpr int kMonitorItemCount = 23;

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
  return sheet < kSheetCount && IndexInSheet(number) < kSheetSlotCount[sheet];
}

// "Pn" and three digits: 904 gives "Pn904", 3 gives "Pn003".
std::string ParameterName(std::uint16_t number);

// Accepts "Pn904", "pn904" or "904" (three digits); nothing else.
std::optional<std::uint16_t> ParseParameterName(std::string_view text);

}  // namespace qalt
