#include "journal/journal_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "journal/append_file.h"
#include "journal/journal_line.h"

namespace qalt {

std::optional<std::string> JournalFile::Append(const WriteRecord& record) const {
  const std::filesystem::path path(path_);
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // The whole line in one write: the window and qaltctl, or two qaltctl runs, may append at the
  // same moment, and a line written in pieces could be split by the other's.
  const std::optional<AppendFailure> failure = AppendInOneWrite(path, ToJournalLine(record) + '\n');
  if (!failure) return std::nullopt;
  const char* what = failure->step == AppendFailure::Step::Open ? "Cannot open the journal "
                                                                : "Cannot write to the journal ";
  return what + path_ + ": " + failure->reason;
}

std::vector<WriteRecord> JournalFile::ReadAll() const {
  std::vector<WriteRecord> records;
  std::ifstream file(std::filesystem::path(path_), std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (std::optional<WriteRecord> record = ParseJournalLine(line)) records.push_back(*record);
  }
  return records;
}

}  // namespace qalt
