// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_message.h"
#include "values/sheet_layout.h"
#include "values/value_store.h"

#ifndef QALT_SHOW_ALL_SHEETS
#define QALT_SHOW_ALL_SHEETS 0
#endif

namespace qalt {

// When set at build time, every drive shows all ten sheets and Pn000 is not asked for.
inline constexpr bool kShowAllSheets = QALT_SHOW_ALL_SHEETS != 0;

// Pn000 names a model the family does not have.
class UnknownDriveModelError : public CoreError {
 public:
  using CoreError::CoreError;
};

// The sheets a model's tabs show, in tab order: the first `count` of `sheets`.
struct SheetTabs {
  std::array<int, kSheetCount> sheets{};
  int count = 0;
};

constexpr SheetTabs Tabs(std::initializer_list<int> sheets) {
  SheetTabs tabs;
  for (const int sheet : sheets) tabs.sheets[static_cast<std::size_t>(tabs.count++)] = sheet;
  return tabs;
}

// The digits of Pn000 that name a model: character 2 is `c2` and character 3 lies from
// `c3First` to `c3Last`.
struct Pn000Digits {
  int c2;
  int c3First;
  int c3Last;
};

// One model of the drive family.
struct DriveModelRow {
  std::uint16_t code;
  // Nothing for code 0, which no drive names: it shows every sheet when chosen at build time.
  std::optional<Pn000Digits> pn000;
  SheetTabs tabs;
};

// Every model the program knows. Pn000's c2 says whether the Pn8xx sheet is there; c3 = 6 adds
// Pn6xx, c3 = 7 adds Pn7xx.
inline constexpr auto kDriveModels = std::to_array<DriveModelRow>({
    {0, std::nullopt, Tabs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
    {1, Pn000Digits{0, 0, 5}, Tabs({0, 1, 2, 3, 4, 5})},
    {2, Pn000Digits{0, 6, 6}, Tabs({0, 1, 2, 3, 4, 5, 6})},
    {3, Pn000Digits{0, 7, 7}, Tabs({0, 1, 2, 3, 4, 5, 7})},
    {4, Pn000Digits{1, 0, 5}, Tabs({0, 1, 2, 3, 4, 5, 8})},
    {5, Pn000Digits{1, 6, 6}, Tabs({0, 1, 2, 3, 4, 5, 6, 8})},
    {6, Pn000Digits{1, 7, 7}, Tabs({0, 1, 2, 3, 4, 5, 7, 8})},
});

// The model code from characters 2 and 3 of Pn000, taken from its digit group, as kDriveModels
// names it. A character that is not a decimal digit raises ConversionError; a combination
// without a code raises UnknownDriveModelError naming the value text.
std::uint16_t DriveModelFromPn000(const DigitGroupTexts& pn000Digits, std::string_view pn000Text);

class DriveLink;

// The model code of a drive whose Pn000 reads `pn000Text`; code 0 when every sheet is to be
// shown; nothing when the text names no model of the family.
std::optional<std::uint16_t> KnownDriveModel(const std::string& pn000Text);

// Reads Pn000 from the drive into the store, splits its digits and returns the model code; code
// 0 without asking the drive when every sheet is to be shown.
std::uint16_t IdentifyDriveModel(DriveLink& link, ValueStore& store);

// The sheets a model shows, in tab order. Code 0 shows all ten; a code the family does not have
// shows the sheets every model has.
std::vector<int> SheetsOfModel(std::uint16_t model);

// The sheet behind tab `tab` under a model, as SheetsOfModel orders them; kNoSheet when no tab
// is selected (-1), the model's last sheet for a tab past its last.
std::uint16_t SheetOfTab(std::uint16_t model, int tab);

}  // namespace qalt
