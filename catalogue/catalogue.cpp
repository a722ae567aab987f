// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/catalogue.h"

#include "catalogue/sheet_tables.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

// Sheet 8 is generic: as many rows as the sheet table gives it, Pn800 onward, each showing its own
// ordinal.
constexpr int kGenericSheet = 8;
constexpr std::size_t kGenericRowCount = kSheetLayouts[kGenericSheet].rowCount;

// Evaluated at compile time. The array index supplies the last two digits of the number, so i = 5
// gives 8 * 100 + 5 = 805.
constexpr std::array<CatalogueRow, kGenericRowCount> MakeGenericSheet() {
  std::array<CatalogueRow, kGenericRowCount> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Fields not named here, takesEffect among them, keep the defaults of CatalogueRow.
    rows[i] = {.number = static_cast<std::uint16_t>(kGenericSheet * 100 + i),
               .english = "---",
               .chinese = "---",
               .controlMode = "",
               .controlModeSpelling = ControlModeSpelling::WhenAlone,
               .form = ValueForm::RowOrdinal,
               .unit = "---",
               .min = "0",
               .max = "32768"};
  }
  return rows;
}

// Has static storage, so the span SheetRows returns for sheet 8 stays valid for the whole run.
constexpr std::array<CatalogueRow, kGenericRowCount> kSheet8 = MakeGenericSheet();

// Pn8xx and Pn9xx say when a value acts in Chinese, as their documentation does; the other
// sheets say it in English.
constexpr bool SaysWhenInChinese(int sheet) {
  return sheet == 8 || sheet == 9;
}

}  // namespace

// A sheet outside 0 to 9 yields an empty span, so callers can loop over the result without
// checking the number first.
std::span<const CatalogueRow> SheetRows(int sheet) {
  switch (sheet) {
    case 0:
      return Sheet0Rows();
    case 1:
      return Sheet1Rows();
    case 2:
      return Sheet2Rows();
    case 3:
      return Sheet3Rows();
    case 4:
      return Sheet4Rows();
    case 5:
      return Sheet5Rows();
    case 6:
      return Sheet6Rows();
    case 7:
      return Sheet7Rows();
    case 8:
      return kSheet8;
    case 9:
      return Sheet9Rows();
    default:
      return {};
  }
}

// Integer division picks the sheet, then its rows are searched in order: 805 / 100 searches sheet
// 8, while 1200 / 100 = 12 finds no rows and gives nullptr. The pointer refers to the table's own
// row, not to a copy.
const CatalogueRow* FindRow(std::uint16_t number) {
  for (const CatalogueRow& row : SheetRows(number / 100)) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

// The tables are scanned once, on the first call, and later calls return the same object. Numbers
// are appended in sheet order, then row order.
const DerivedValueSets& CatalogueValueSets() {
  static const DerivedValueSets sets = [] {
    DerivedValueSets found;
    for (const int sheet : ParameterSheets()) {
      for (const CatalogueRow& row : SheetRows(sheet)) {
        // Both forms go into the one digitGroups list; forms other than these and Signed are left
        // out.
        if (row.form == ValueForm::DigitGroup || row.form == ValueForm::SignalAssignment) {
          found.digitGroups.push_back(row.number);
        } else if (row.form == ValueForm::Signed) {
          found.signedValues.push_back(row.number);
        }
      }
    }
    return found;
  }();
  return sets;
}

bool TakesEffectAfterRestart(const CatalogueRow& row) {
  return row.takesEffect == TakesEffect::AfterRestart;
}

// The row's number chooses the language and its takesEffect the word; controlModeSpelling then
// decides how that joins the modes. Modes "P" that act after a restart, Parenthesized on sheet 2,
// give "P(Restart)".
std::string ControlModeText(const CatalogueRow& row) {
  const bool inChinese = SaysWhenInChinese(SheetOf(row.number));
  const bool afterRestart = TakesEffectAfterRestart(row);
  const std::string_view when =
      inChinese ? (afterRestart ? "重開機" : "立即") : (afterRestart ? "Restart" : "Immediately");
  const std::string modes(row.controlMode);
  switch (row.controlModeSpelling) {
    case ControlModeSpelling::Parenthesized:
      return modes + "(" + std::string(when) + ")";
    case ControlModeSpelling::DoubledParenthesis:
      return modes + "(" + std::string(when) + "))";
    case ControlModeSpelling::WhenAlone:
      return std::string(when);
    case ControlModeSpelling::ModesAlone:
      return modes;
  }
  // Reached only if the spelling holds a value outside the cases above.
  return modes;
}

std::string SheetCaption(int sheet) {
  return "Pn" + std::to_string(sheet) + "xx";
}

}  // namespace qalt
