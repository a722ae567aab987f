// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/translatable.h"
#include "journal/append_file.h"
#include "journal/journal_line.h"

namespace qalt {
namespace {

// A record that another program appended after one cut short (a crash or a full disk in that
// program) shares its line: it starts where the line's last record starts. No value can hold
// this text, since a quote inside a JSON string is escaped.
std::optional<WriteRecord> RecordAfterCutOne(std::string_view line) {
  constexpr std::string_view kRecordStart = "{\"time\":";
  const std::size_t start = line.rfind(kRecordStart);
  if (start == 0 || start == std::string_view::npos) return std::nullopt;
  return ParseJournalLine(line.substr(start));
}

}  // namespace

std::optional<CoreMessage> JournalFile::Append(const WriteRecord& record) const {
  const std::filesystem::path path(path_);
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // The whole line in one write: the window and qaltctl, or two qaltctl runs, may append at the
  // same moment, and a line written in pieces could be split by the other's.
  const std::string line = ToJournalLine(record) + '\n';
  const std::optional<AppendFailure> failure =
      AppendInOneWrite(path, endsMidLine_.exchange(false) ? '\n' + line : line);
  if (!failure) return std::nullopt;
  endsMidLine_ = failure->cutShort;
  const char* pattern = failure->step == AppendFailure::Step::Open
                            ? QALT_TRANSLATABLE("CoreText", "Cannot open the journal %1: %2")
                            : QALT_TRANSLATABLE("CoreText", "Cannot write to the journal %1: %2");
  return FormatMessage(pattern, {path_, failure->reason});
}

std::vector<WriteRecord> JournalFile::ReadAll() const {
  std::vector<WriteRecord> records;
  std::ifstream file(std::filesystem::path(path_), std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::optional<WriteRecord> record = ParseJournalLine(line)) {
      records.push_back(*record);
    } else if (std::optional<WriteRecord> after = RecordAfterCutOne(line)) {
      records.push_back(*after);
    }
  }
  return records;
}

}  // namespace qalt
