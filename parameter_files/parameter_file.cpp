// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameter_files/parameter_file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/translatable.h"
#include "parameter_files/transfer_table.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Turns the text of a parameter file into records and a store's values back into that text. For
// reading, ReadRecordTokens splits the stream at blanks and ParseRecord cuts each token at fixed
// positions. For writing, FormatRecords checks every value and joins the lines that FormatRecord
// makes. Parsing checks only the sheet and index digits, while writing refuses any value text the
// format cannot hold.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

int DecimalField(std::string_view token, std::size_t position, std::size_t length) {
  // The start is capped because substr throws std::out_of_range beyond the end. A short token such
  // as "P" then gives an empty field, which fails the length test and raises ConversionError like
  // any other bad field.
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

std::vector<RecordToken> ReadRecordTokens(std::istream& in, std::size_t limit) {
  std::vector<RecordToken> tokens;
  std::istreambuf_iterator<char> at(in);
  const std::istreambuf_iterator<char> end;
  std::size_t line = 1;
  while (tokens.size() < limit) {
    for (; at != end && IsBlank(*at); ++at) {
      if (*at == '\n') ++line;
    }
    if (at == end) break;
    RecordToken token{{}, line};
    for (; at != end && !IsBlank(*at); ++at) {
      if (token.text.size() <= kMaxRecordLength) token.text += *at;
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

// "P30105DC" gives sheet 3, index 1 and value text "05DC". The first character is not looked at.
ParameterRecord ParseRecord(std::string_view token) {
  ParameterRecord record;
  record.sheet = DecimalField(token, 1, 1);
  record.index = DecimalField(token, 2, 2);
  // Unlike the digits, a short value text raises nothing here: "P301" gives an empty one.
  // Characters after the eighth are left out, so the length of a token has to be judged on the
  // token itself.
  record.valueText = std::string(token.substr(std::min<std::size_t>(4, token.size()), 4));
  return record;
}

std::string FormatRecord(int number, std::string_view valueText) {
  char digits[8];
  // Pads to three digits, so 7 becomes "007". A number above 999 would take a fourth digit and
  // push the value text off its fixed position.
  std::snprintf(digits, sizeof digits, "%03d", number);
  return "P" + std::string(digits) + std::string(valueText);
}

namespace {

// Save's records of the store's texts; `provenance` says whether each text must be one the drive
// reported or accepted.
enum class Provenance { Drive, EditedFile };

// The whole content is built in memory, so a refusal at any parameter throws before the caller has
// text to write.
std::string FormatRecords(const ValueStore& store, Provenance provenance) {
  std::string content;
  // Ten characters a record: eight for the record and two for CR LF.
  content.reserve(kTransferCount * 10);
  for (const std::uint16_t number : TransferNumbers()) {
    const std::string& text = store.Text(number);
    // A garbled reply would make a file that Open refuses: better no file than a lost set.
    if (text.empty()) {
      throw UnsavableValuesError(FormatMessage(
          QALT_TRANSLATABLE("CoreText",
                            "%1 has no value: it was never read from the drive. No file was "
                            "written."),
          {ParameterName(number)}));
    }
    // Comes after the test for an empty text, which would fail here too and be reported as a
    // garbled reply instead of a value never read.
    if (!IsValueText(text) && text != kMissingValue) {
      throw UnsavableValuesError(FormatMessage(
          QALT_TRANSLATABLE("CoreText",
                            "%1 was read as '%2', which a parameter file cannot hold. No file was "
                            "written; save again."),
          {ParameterName(number), text}));
    }
    // Applies to "None" as well: that text also needs the drive's mark. Values from an edited file
    // skip only this test.
    if (provenance == Provenance::Drive && store.FromDriveMark(number) != 1) {
      throw UnsavableValuesError(FormatMessage(
          QALT_TRANSLATABLE("CoreText",
                            "%1 holds a value the drive has not confirmed (an entry it refused, a "
                            "value of a file not uploaded, or a value read before the drive was "
                            "connected again, which may be another drive). No file was written."),
          {ParameterName(number)}));
    }
    content += FormatRecord(number, text);
    content += "\r\n";
  }
  return content;
}

}  // namespace

std::string FormatParameterFile(const ValueStore& store) {
  return FormatRecords(store, Provenance::Drive);
}

std::string FormatEditedParameterFile(const ValueStore& store) {
  return FormatRecords(store, Provenance::EditedFile);
}

std::string WithParameterFileExtension(std::string_view name) {
  constexpr std::string_view kExtension = ".qalt";
  // Folders are cut off first so that a dot in their names does not count: "old.qalt/data" becomes
  // "old.qalt/data.qalt".
  const std::size_t folderEnd = name.find_last_of("/\\");
  const std::string_view fileName =
      folderEnd == std::string_view::npos ? name : name.substr(folderEnd + 1);
  const std::size_t dot = fileName.rfind('.');
  if (dot != std::string_view::npos && fileName.substr(dot) == kExtension) return std::string(name);
  return std::string(name) + std::string(kExtension);
}

}  // namespace qalt
