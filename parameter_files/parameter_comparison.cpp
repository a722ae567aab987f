// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameter_files/parameter_comparison.h"

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "parameter_files/transfer_table.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Finds the parameters whose values differ between two sets and gives each value both as stored
// and as shown. UploadedValueTexts reduces a file's records to one text per number, and
// CompareDriveWithFile gathers the drive's texts for the same numbers. CompareValueTexts then
// walks both sets, with SameValueText deciding what counts as equal. An empty text means that a
// set has no value, and it is shown as this dash.
constexpr const char* kAbsent = "-";

}  // namespace

ValueTexts UploadedValueTexts(const std::vector<CheckedRecord>& records, bool withMissing) {
  ValueTexts values;
  for (const CheckedRecord& record : records) {
    if (!IsUploaded(record.number)) continue;
    if (!withMissing && record.valueText == kMissingValue) {
      // Drops a value from an earlier record, so that the last record still wins: "0100" followed
      // by "None" leaves no entry, while "None" followed by "0100" leaves "0100".
      values.erase(record.number);
      continue;
    }
    values[record.number] = record.valueText;
  }
  return values;
}

std::string ShownValueText(std::uint16_t number, const std::string& text) {
  return text.empty() ? kAbsent : ShownValue(number, text);
}

ParameterComparison CompareValueTexts(const ValueTexts& current, const ValueTexts& incoming) {
  ValueTexts numbers = current;
  // Inserting keeps the keys already there, so this gives the union of the numbers: {1, 2} and {2,
  // 3} make three compared parameters. Only the keys are used; the values are looked up again in
  // each set.
  numbers.insert(incoming.begin(), incoming.end());
  const auto textIn = [](const ValueTexts& values, std::uint16_t number) {
    const auto found = values.find(number);
    return found == values.end() ? std::string() : found->second;
  };
  ParameterComparison comparison;
  comparison.compared = numbers.size();
  for (const auto& [number, unused] : numbers) {
    const std::string a = textIn(current, number);
    const std::string b = textIn(incoming, number);
    if (SameValueText(a, b)) continue;
    comparison.differences.push_back(
        {number, a, b, ShownValueText(number, a), ShownValueText(number, b)});
  }
  return comparison;
}

ParameterComparison CompareDriveWithFile(const ValueStore& drive,
                                         const std::vector<CheckedRecord>& file) {
  const ValueTexts incoming = UploadedValueTexts(file, false);
  ValueTexts current;
  // Only numbers the file gives a value are taken, so a parameter the file lacks is not reported
  // as a difference.
  for (const auto& [number, unused] : incoming) current[number] = drive.Text(number);
  return CompareValueTexts(current, incoming);
}

std::string ParameterDescription(std::uint16_t number, std::int32_t language) {
  const CatalogueRow* row = FindRow(number);
  if (!row) return {};
  // Any language code other than 0 gives the Chinese text.
  return std::string(language == 0 ? row->english : row->chinese);
}

std::string ParameterUnit(std::uint16_t number) {
  const CatalogueRow* row = FindRow(number);
  return row ? std::string(row->unit) : std::string();
}

}  // namespace qalt
