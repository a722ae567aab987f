// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_message.h"
#include "parameter_files/transfer_table.h"

namespace qalt {

// The parameter file (.qalt): one record per line, "P", the three-digit parameter number and
// the four-character value text, every line ending in CR LF, no header. Every reader goes through
// ReadParameterFile and CheckRecords (parameter_files/parameter_file_reader.h), the one rule set.
// It holds at most the records Save writes, one for each parameter Save reads.
inline constexpr std::size_t kParameterFileRecordLimit = kTransferCount;
// The longest record the reader takes; records written by Save have 8 characters.
inline constexpr std::size_t kMaxRecordLength = 11;

struct ParameterRecord {
  int sheet = 0;          // position 2
  int index = 0;          // positions 3 and 4
  std::string valueText;  // positions 5 to 8
};

// A token of the file and the line it begins on, counted from 1.
struct RecordToken {
  std::string text;
  std::size_t line = 0;
};

// Reads at most `limit` tokens separated by white space from a stream, keeping no more than
// kMaxRecordLength + 1 characters of each: enough to tell that a longer token does not fit. The
// default reads one token past a full file, so that a record too many is seen, not dropped.
std::vector<RecordToken> ReadRecordTokens(std::istream& in,
                                          std::size_t limit = kParameterFileRecordLimit + 1);

// Takes the fields from their fixed positions. A sheet digit or index that is not a decimal
// number, a token too short to hold them included, raises ConversionError.
ParameterRecord ParseRecord(std::string_view token);

// "P", the number with three digits, the value text.
std::string FormatRecord(int number, std::string_view valueText);

class ValueStore;

// Values that cannot make a parameter file; the message names the first such parameter.
class UnsavableValuesError : public CoreError {
 public:
  using CoreError::CoreError;
};

// The file Save writes: a record per TransferTable parameter, in table order, with the store's
// value text, each line ending in CR LF. A text that is neither four hexadecimal digits nor
// "None" (a garbled reply) throws instead: Open would refuse such a file. So does a text the
// drive has not reported or accepted: the file would pass off the user's values as the drive's.
std::string FormatParameterFile(const ValueStore& store);

// The same records from the values of a file edited without a drive: no drive reported them, so
// no drive mark is asked for; the other refusals stand.
std::string FormatEditedParameterFile(const ValueStore& store);

// The name Save writes to: kept when the file name's extension (from its last dot on) is exactly
// ".qalt", compared case-sensitively; otherwise ".qalt" is appended to the whole name, so
// data.txt gives data.txt.qalt and x.QALT gives x.QALT.qalt. Only the last component of the path
// counts: a slash or a backslash ends a folder name.
std::string WithParameterFileExtension(std::string_view name);

}  // namespace qalt
