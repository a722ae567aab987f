// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/drive_model.h"

#include <algorithm>
#include <string>

#include "catalogue/catalogue.h"
#include "core/translatable.h"
#include "protocol/drive_link.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

// Turns Pn000 into a model code and a model code into its tabs' sheets, with kDriveModels as the
// table behind both. A value store splits the text into characters, DecimalDigit reads the second
// and third, and the matching row gives the code. Sheet lookups go through TabsOf, which answers
// an unlisted code with the common sheets.
int DecimalDigit(const std::string& text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') throw ConversionError(text);
  return text[0] - '0';
}

// The sheets every model of the family shows, in the order of the first model's tabs.
constexpr SheetTabs kCommonTabs = [] {
  SheetTabs common;
  for (int i = 0; i < kDriveModels[0].tabs.count; ++i) {
    const int sheet = kDriveModels[0].tabs.sheets[static_cast<std::size_t>(i)];
    const bool everywhere =
        std::all_of(kDriveModels.begin(), kDriveModels.end(), [&](const DriveModelRow& model) {
          return std::find(model.tabs.sheets.begin(), model.tabs.sheets.begin() + model.tabs.count,
                           sheet) != model.tabs.sheets.begin() + model.tabs.count;
        });
    // A sheet missing from one model drops out: 6 is absent from code 1, so sheets 0 to 5 remain.
    if (everywhere) common.sheets[static_cast<std::size_t>(common.count++)] = sheet;
  }
  return common;
}();

const SheetTabs& TabsOf(std::uint16_t code) {
  for (const DriveModelRow& model : kDriveModels) {
    if (model.code == code) return model.tabs;
  }
  return kCommonTabs;
}

}  // namespace

std::uint16_t DriveModelFromPn000(const DigitGroupTexts& pn000Digits, std::string_view pn000Text) {
  const int c2 = DecimalDigit(pn000Digits[1]);
  const int c3 = DecimalDigit(pn000Digits[2]);
  for (const DriveModelRow& model : kDriveModels) {
    // Both ends of the c3 range count: c2 = 1 and c3 = 6 give code 5, while c3 = 8 matches no row.
    // Code 0 has no digits, so the optional is tested before it is read.
    if (model.pn000 && model.pn000->c2 == c2 && c3 >= model.pn000->c3First &&
        c3 <= model.pn000->c3Last) {
      return model.code;
    }
  }
  throw UnknownDriveModelError(FormatMessage(
      QALT_TRANSLATABLE("CoreText", "Unknown drive model: Pn000 = %1"), {std::string(pn000Text)}));
}

std::optional<std::uint16_t> KnownDriveModel(const std::string& pn000Text) {
  if (kShowAllSheets) return 0;
  try {
    // A store of its own leaves the caller's values alone. DigitGroup's result is dereferenced
    // unchecked, so Pn000 must stay among the digit-coded parameters of CatalogueValueSets.
    ValueStore said{CatalogueValueSets()};
    said.StoreDriveText(kModelParameter, pn000Text);
    return DriveModelFromPn000(*said.DigitGroup(kModelParameter), said.Text(kModelParameter));
  } catch (const ConversionError&) {
    return std::nullopt;
  } catch (const UnknownDriveModelError&) {
    return std::nullopt;
  }
}

std::uint16_t IdentifyDriveModel(DriveLink& link, ValueStore& store) {
  if (kShowAllSheets) return 0;
  // The text stays in the store even when the lookup below throws.
  store.StoreDriveText(kModelParameter, link.ReadParameter(kModelParameter));
  return DriveModelFromPn000(*store.DigitGroup(kModelParameter), store.Text(kModelParameter));
}

std::vector<int> SheetsOfModel(std::uint16_t model) {
  const SheetTabs& tabs = TabsOf(model);
  return {tabs.sheets.begin(), tabs.sheets.begin() + tabs.count};
}

std::uint16_t SheetOfTab(std::uint16_t model, int tab) {
  // Must precede the cast, which would turn -1 into a huge index. Past the end, code 1 with tab 9
  // gives index 5, sheet 5.
  if (tab < 0) return kNoSheet;
  const SheetTabs& tabs = TabsOf(model);
  return static_cast<std::uint16_t>(
      tabs.sheets[static_cast<std::size_t>(std::min(tab, tabs.count - 1))]);
}

}  // namespace qalt
