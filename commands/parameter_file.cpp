/*
 * Turns the text of a parameter file into records and back. SplitRecordTokens cuts the content at
 * blanks, ParseRecord decodes a token by fixed positions, and StoreRecords puts the value texts
 * into the store under sheet * 100 + index. FormatRecord writes the same layout: number 207 with
 * text 1A2B becomes P2071A2B.
 */
#include "commands/parameter_file.h"

#include <algorithm>
#include <cstdio>

#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

int DecimalField(std::string_view token, std::size_t position, std::size_t length) {
  // Clamping the start keeps substr from throwing std::out_of_range on a short token; the field
  // comes out too short and raises ConversionError instead.
  const std::string_view field = token.substr(std::min(position, token.size()), length);
  if (field.size() != length) throw ConversionError(field);
  int value = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') throw ConversionError(field);
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::vector<std::string> SplitRecordTokens(std::string_view content, std::size_t limit) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (tokens.size() < limit) {
    while (at < content.size() && IsBlank(content[at])) ++at;
    // Trailing blanks end here, so they add no empty token.
    if (at == content.size()) break;
    const std::size_t start = at;
    while (at < content.size() && !IsBlank(content[at])) ++at;
    tokens.emplace_back(content.substr(start, at - start));
  }
  return tokens;
}

ParameterRecord ParseRecord(std::string_view token) {
  ParameterRecord record;
  record.sheet = DecimalField(token, 1, 1);
  record.index = DecimalField(token, 2, 2);
  // At most four characters are taken, and fewer are accepted as they are. The character at
  // position 0 is not examined.
  record.valueText = std::string(token.substr(std::min<std::size_t>(4, token.size()), 4));
  return record;
}

std::string FormatRecord(int number, std::string_view valueText) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return "P" + std::string(digits) + std::string(valueText);
}

void StoreRecords(const std::vector<std::string>& tokens, ValueStore& store) {
  for (const std::string& token : tokens) {
    const ParameterRecord record = ParseRecord(token);
    // Sheet 8 is tested first, so the slot table is not consulted for it.
    if (record.sheet == 8 || record.index >= kSheetSlotCount[record.sheet]) continue;
    store.Text(static_cast<std::uint16_t>(record.sheet * 100 + record.index)) = record.valueText;
  }
}

}  // namespace qalt
