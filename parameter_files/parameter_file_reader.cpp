// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameter_files/parameter_file_reader.h"

#include <cerrno>
#include <fstream>
#include <map>
#include <system_error>

#include "core/translatable.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/path_text.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// The record as the message quotes it: printable, and cut where it no longer fits.
std::string Quoted(const std::string& token) {
  // A record one character over the limit is cut at kMaxRecordLength + 1 and given dots, so the
  // message still shows that it is too long; a record of exactly the limit appears whole.
  std::string shown;
  for (const char c : token.substr(0, kMaxRecordLength + 1)) {
    // Each byte outside printable ASCII becomes one question mark, so a letter of two UTF-8 bytes
    // shows as two.
    const auto byte = static_cast<unsigned char>(c);
    shown += byte >= 0x20 && byte < 0x7F ? c : '?';
  }
  if (token.size() > kMaxRecordLength) shown += "...";
  return "\"" + shown + "\"";
}

[[noreturn]] void Refuse(const RecordToken& token, const CoreMessage& fault) {
  throw ParameterFileError(FormatMessage(QALT_TRANSLATABLE("CoreText", "line %1, %2, %3"),
                                         {std::to_string(token.line), Quoted(token.text), fault}));
}

// Takes ASCII digits only, whatever the locale, and unlike std::isdigit is defined for a negative
// char too.
bool IsDecimal(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::vector<CheckedRecord> CheckRecords(const std::vector<RecordToken>& tokens, SlotRule slots) {
  if (tokens.empty())
    throw ParameterFileError(FormatMessage(QALT_TRANSLATABLE("CoreText", "it holds no record")));
  std::vector<CheckedRecord> records;
  // The line of each parameter's record so far, sheet 8's and slotless ones included.
  std::map<std::uint16_t, std::size_t> lineOf;
  for (std::size_t at = 0; at < tokens.size(); ++at) {
    const RecordToken& recordToken = tokens[at];
    const std::string& token = recordToken.text;
    if (at == kParameterFileRecordLimit) {
      Refuse(recordToken,
             FormatMessage(
                 QALT_TRANSLATABLE("CoreText", "comes after the %1 records a parameter file holds"),
                 {std::to_string(kParameterFileRecordLimit)}));
    }
    if (token.size() > kMaxRecordLength) {
      Refuse(recordToken,
             FormatMessage(QALT_TRANSLATABLE("CoreText", "is longer than %1 characters"),
                           {std::to_string(kMaxRecordLength)}));
    }
    if (token.size() < 2 || !IsDecimal(token[1])) {
      Refuse(recordToken, FormatMessage(QALT_TRANSLATABLE(
                              "CoreText", "has a sheet digit (position 2) that is not a number")));
    }
    if (token.size() < 4 || !IsDecimal(token[2]) || !IsDecimal(token[3])) {
      Refuse(recordToken, FormatMessage(QALT_TRANSLATABLE(
                              "CoreText", "has an index (positions 3 to 4) that is not a number")));
    }
    const ParameterRecord record = ParseRecord(token);
    if (!IsValueText(record.valueText) && record.valueText != kMissingValue) {
      Refuse(recordToken,
             FormatMessage(QALT_TRANSLATABLE("CoreText",
                                             "has the value text \"%1\", which is neither four "
                                             "hexadecimal digits nor \"None\""),
                           {record.valueText}));
    }
    const auto number = static_cast<std::uint16_t>(record.sheet * 100 + record.index);
    if (const auto [earlier, first] = lineOf.emplace(number, recordToken.line); !first) {
      Refuse(recordToken,
             FormatMessage(QALT_TRANSLATABLE("CoreText", "is a second record of %1, after line %2"),
                           {ParameterName(number), std::to_string(earlier->second)}));
    }
    if (slots == SlotRule::RefuseSlotless && !HasSlot(number)) {
      Refuse(recordToken,
             FormatMessage(QALT_TRANSLATABLE("CoreText", "names %1, which the drive lacks"),
                           {ParameterName(number)}));
    }
    if (!HasSlot(number) || (slots == SlotRule::DropSheet8AndSlotless && record.sheet == 8)) {
      continue;
    }
    records.push_back({number, record.valueText});
  }
  return records;
}

std::vector<CheckedRecord> ReadParameterFile(const std::filesystem::path& path, SlotRule slots) {
  const auto refuse = [&](const CoreMessage& reason) {
    return ParameterFileError(
        FormatMessage(QALT_TRANSLATABLE("CoreText",
                                        "Parameter file \"%1\" not loaded: %2. Nothing was stored "
                                        "or written."),
                      {PathText(path), reason}));
  };
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw refuse(FormatMessage(QALT_TRANSLATABLE("CoreText", "it is a folder")));
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int reason = errno;
    const bool exists = std::filesystem::exists(path, error) || error;
    if (!exists) throw refuse(FormatMessage(QALT_TRANSLATABLE("CoreText", "it does not exist")));
    throw refuse(reason != 0
                     ? FormatMessage(QALT_TRANSLATABLE("CoreText", "it cannot be opened: %1"),
                                     {std::generic_category().message(reason)})
                     : FormatMessage(QALT_TRANSLATABLE("CoreText", "it cannot be opened")));
  }
  const std::vector<RecordToken> tokens = ReadRecordTokens(in);
  if (in.bad()) throw refuse(FormatMessage(QALT_TRANSLATABLE("CoreText", "it cannot be read")));
  try {
    return CheckRecords(tokens, slots);
  } catch (const ParameterFileError& fault) {
    throw refuse(fault.Message());
  }
}

// Checks nothing itself: the records should come from CheckRecords, which returns only once the
// whole list has passed.
void StoreCheckedRecords(const std::vector<CheckedRecord>& records, ValueStore& store) {
  for (const CheckedRecord& record : records) {
    store.StoreFileText(record.number, record.valueText);
  }
}

// A parameter the file names twice appears once. UploadParameters takes a set of this kind as
// `fileNumbers`.
std::set<std::uint16_t> NumbersIn(const std::vector<CheckedRecord>& records) {
  std::set<std::uint16_t> numbers;
  for (const CheckedRecord& record : records) numbers.insert(record.number);
  return numbers;
}

}  // namespace qalt
