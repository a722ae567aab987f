#include "catalogue/drive_model.h"

#include <string>

#include "link/drive_link.h"
#include "values/conversion_error.h"

namespace qalt {
namespace {

std::uint16_t DecimalDigit(const std::string& text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') throw ConversionError(text);
  return static_cast<std::uint16_t>(text[0] - '0');
}

}  // namespace

std::uint16_t DriveModelFromPn000(const DigitGroupTexts& pn000Digits, std::string_view pn000Text) {
  const std::uint16_t a = DecimalDigit(pn000Digits[1]);
  const std::uint16_t b = DecimalDigit(pn000Digits[2]);
  if (a <= 1 && b <= 7) {
    const std::uint16_t base = a == 0 ? 1 : 4;
    return static_cast<std::uint16_t>(base + (b <= 5 ? 0 : b - 5));
  }
  throw UnknownDriveModelError("Unknown drive model: Pn000 = " + std::string(pn000Text));
}

std::optional<std::uint16_t> KnownDriveModel(const std::string& pn000Text) {
  if (kShowAllSheets) return 0;
  try {
    ValueStore said;
    said.StoreDriveText(0, pn000Text);
    return DriveModelFromPn000(*said.DigitGroup(0), said.Text(0));
  } catch (const ConversionError&) {
    return std::nullopt;
  } catch (const UnknownDriveModelError&) {
    return std::nullopt;
  }
}

std::uint16_t IdentifyDriveModel(DriveLink& link, ValueStore& store) {
  if (kShowAllSheets) return 0;
  store.StoreDriveText(0, link.ReadParameter(0));
  return DriveModelFromPn000(*store.DigitGroup(0), store.Text(0));
}

std::vector<int> SheetsOfModel(std::uint16_t model) {
  std::vector<int> sheets = {0, 1, 2, 3, 4, 5};
  switch (model) {
    case 0:
      sheets.insert(sheets.end(), {6, 7, 8, 9});
      break;
    case 2:
      sheets.push_back(6);
      break;
    case 3:
      sheets.push_back(7);
      break;
    case 4:
      sheets.push_back(8);
      break;
    case 5:
      sheets.insert(sheets.end(), {6, 8});
      break;
    case 6:
      sheets.insert(sheets.end(), {7, 8});
      break;
    default:
      break;
  }
  return sheets;
}

std::uint16_t SheetOfTab(std::uint16_t model, int tab) {
  if (tab < 0) return kNoSheet;
  const auto sheet = [](int t) { return static_cast<std::uint16_t>(t); };
  switch (model) {
    case 3:
      return sheet(tab <= 5 ? tab : 7);
    case 4:
      return sheet(tab <= 5 ? tab : 8);
    case 5:
      return sheet(tab <= 6 ? tab : 8);
    case 6:
      return sheet(tab <= 5 ? tab : tab == 6 ? 7 : tab == 7 ? 8 : tab);
    default:
      return sheet(tab);
  }
}

}  // namespace qalt
