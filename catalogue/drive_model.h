#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "values/value_store.h"

#ifndef QALT_SHOW_ALL_SHEETS
#define QALT_SHOW_ALL_SHEETS 0
#endif

namespace qalt {

// When set at build time, every drive shows all ten sheets and Pn000 is not asked for.
inline constexpr bool kShowAllSheets = QALT_SHOW_ALL_SHEETS != 0;

// Pn000 names a model the family does not have.
class UnknownDriveModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The model code 1 to 6 from characters 2 and 3 of Pn000, taken from its digit group: c2 says
// whether the Pn8xx sheet is there, c3 = 6 adds Pn6xx, c3 = 7 adds Pn7xx. A character that is
// not a decimal digit raises ConversionError; a combination without a code raises
// UnknownDriveModelError naming the value text.
std::uint16_t DriveModelFromPn000(const DigitGroupTexts& pn000Digits, std::string_view pn000Text);

class DriveLink;

// The model code of a drive whose Pn000 reads `pn000Text`; code 0 when every sheet is to be
// shown; nothing when the text names no model of the family.
std::optional<std::uint16_t> KnownDriveModel(const std::string& pn000Text);

// Reads Pn000 from the drive into the store, splits its digits and returns the model code; code
// 0 without asking the drive when every sheet is to be shown.
std::uint16_t IdentifyDriveModel(DriveLink& link, ValueStore& store);

// The sheets a model shows, in tab order. Code 0 shows all ten.
std::vector<int> SheetsOfModel(std::uint16_t model);

// The sheet behind tab `tab` under a model; kNoSheet when no tab is selected (-1).
std::uint16_t SheetOfTab(std::uint16_t model, int tab);

}  // namespace qalt
