#include "journal/journal_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "journal/journal_line.h"

namespace qalt {

std::optional<std::string> JournalFile::Append(const WriteRecord& record) const {
  const std::filesystem::path path(path_);
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream file(path, std::ios::binary | std::ios::app);
  if (!file) return "Cannot open the journal " + path_;
  file << ToJournalLine(record) << '\n';
  file.flush();
  if (!file) return "Cannot write to the journal " + path_;
  return std::nullopt;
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
