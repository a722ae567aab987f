// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/sheet_fill.h"

#include <array>

#include "catalogue/catalogue.h"
#include "core/translatable.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Renders a parameter sheet into a CellSink from two sources: the constant catalogue rows and the
// texts in a value store. FillSheet shapes the grid, then writes each row through RenderValue and
// RenderLimit, collecting the values that fail to convert for UnreadableValuesMessage to put into
// words. ShownValue runs a single text through the same rendering by way of a temporary store.
constexpr int kColumnCount = 7;
constexpr std::array<int, kColumnCount> kColumnWidths = {60, 335, 135, 60, 85, 55, 55};
constexpr std::array<const char*, kColumnCount> kEnglishHeaders = {
    "No.", "Description", "Control Mode", "Value", "Unit", "Min", "Max"};
constexpr std::array<const char*, kColumnCount> kChineseHeaders = {
    "編號", "說明", "控制模式", "數值", "單位", "最小值", "最大值"};

// The order is shared with the width and header arrays, which are indexed by the same column
// numbers; move an entry in all of them together.
enum Column { kNumber = 0, kDescription, kControlMode, kValue, kUnit, kMin, kMax };

const DigitGroupTexts& DigitsOf(const ValueStore& store, std::uint16_t number) {
  // Static, because a reference to it is returned; a parameter without a digit group then renders
  // from blank characters instead of a null pointer.
  static const DigitGroupTexts kNoDigits{};
  const DigitGroupTexts* digits = store.DigitGroup(number);
  return digits ? *digits : kNoDigits;
}

}  // namespace

std::string SheetHeader(int column, std::int32_t language) {
  // Any language other than 0 picks Chinese. The column is not checked, so it must lie in 0 to 6.
  return (language == 0 ? kEnglishHeaders : kChineseHeaders)[std::size_t(column)];
}

void PrepareSheetGrid(std::uint16_t sheet, std::int32_t language, CellSink& grid) {
  grid.SetColCount(kColumnCount);
  // One row more than the sheet has, for the header. A number that is no parameter sheet keeps the
  // grid's present row count and still gets widths and header.
  if (IsParameterSheet(sheet)) grid.SetRowCount(kSheetRowCount[sheet] + 1);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  for (int col = 0; col < kColumnCount; ++col) grid.SetColWidth(col, kColumnWidths[col]);
  for (int col = 0; col < kColumnCount; ++col) grid.SetCell(col, 0, SheetHeader(col, language));
}

std::string RenderValue(const CatalogueRow& row, int ordinal, const ValueStore& store) {
  if (row.form == ValueForm::RowOrdinal) return std::to_string(ordinal);
  const std::string& text = store.Text(row.number);
  // Returned before any conversion, so that "None" does not raise ConversionError and get counted
  // as unreadable.
  if (text == kMissingValue) return text;
  switch (row.form) {
    case ValueForm::Unsigned:
      return std::to_string(ValueTextToUnsigned(text));
    case ValueForm::Signed:
      // The same text reads differently by form: "F448" is 62536 as Unsigned and -3000 as Signed.
      return std::to_string(ValueTextToSigned(text));
    case ValueForm::DigitGroup:
    case ValueForm::SignalAssignment:
      // With kNumberAndDigit, "0121" becomes "18-1": characters 2 and 3 are hexadecimal 12,
      // character 4 stands alone. A row without a format gets an empty cell.
      if (row.digits) return row.digits->Render(DigitsOf(store, row.number));
      break;
    case ValueForm::RowOrdinal:
      break;
  }
  return {};
}

std::string RenderLimit(const CatalogueRow& row, LimitBound bound,
                        const RuntimeLimitWords& limits) {
  const std::string_view cell = bound == LimitBound::Min ? row.min : row.max;
  if (cell == kSpeedLimit || cell == kMinusSpeedLimit || cell == kPn403LowerLimit) {
    // The parameter number and bound select the value; the cell's word only says that one is
    // wanted. With no value available, the word itself is shown.
    if (const auto value = RuntimeLimitValue(limits, row.number, bound)) {
      return std::to_string(*value);
    }
  }
  return std::string(cell);
}

std::string ShownValue(std::uint16_t number, const std::string& valueText) {
  const CatalogueRow* row = FindRow(number);
  // A RowOrdinal cell ignores its text, so rendering it here would give "0" whatever was passed
  // in.
  if (!row || row->form == ValueForm::RowOrdinal || valueText.empty()) return valueText;
  // The store derives the digit groups and signed values from the text, as after a read.
  try {
    ValueStore alone{CatalogueValueSets()};
    alone.StoreDriveText(number, valueText);
    return RenderValue(*row, 0, alone);
  } catch (const ConversionError&) {
    return valueText;
  }
}

// The returned row numbers count the header as row 0. For an index without rows, only the header
// is written and the list is empty.
std::vector<UnreadableValue> FillSheet(std::uint16_t sheet, const ValueStore& store,
                                       std::int32_t language, CellSink& grid) {
  PrepareSheetGrid(sheet, language, grid);
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string_view description = language == 0 ? rows[i].english : rows[i].chinese;
    grid.SetCell(kDescription, static_cast<int>(i) + 1, std::string(description));
  }
  std::vector<UnreadableValue> unreadable;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CatalogueRow& row = rows[i];
    const int r = static_cast<int>(i) + 1;
    grid.SetCell(kNumber, r, ParameterName(row.number));
    grid.SetCell(kControlMode, r, ControlModeText(row));
    std::string value;
    // Caught per row, so one unreadable text does not keep the rows after it from being written.
    try {
      value = RenderValue(row, static_cast<int>(i), store);
    } catch (const ConversionError&) {
      value = store.Text(row.number);
      unreadable.push_back({r, row.number, value});
    }
    grid.SetCell(kValue, r, value);
    grid.SetCell(kUnit, r, std::string(row.unit));
    grid.SetCell(kMin, r, RenderLimit(row, LimitBound::Min, store.RuntimeLimits));
    grid.SetCell(kMax, r, RenderLimit(row, LimitBound::Max, store.RuntimeLimits));
  }
  return unreadable;
}

CoreMessage UnreadableValuesMessage(const std::vector<UnreadableValue>& unreadable) {
  CoreMessage message;
  for (const UnreadableValue& value : unreadable) {
    // The ConversionError is built only for its wording and never thrown, so the line reads the
    // same as the error raised during the fill.
    const CoreMessage line =
        FormatMessage(QALT_TRANSLATABLE("CoreText", "%1: %2"),
                      {ParameterName(value.number), ConversionError(value.text).Message()});
    // The first line is taken alone; joining it to the empty message would start the text with a
    // line break.
    message = message.empty() ? line : FormatMessage("%1\n%2", {message, line});
  }
  return message;
}

}  // namespace qalt
