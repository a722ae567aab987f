// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_file.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "core/translatable.h"
#include "journal/append_file.h"
#include "journal/journal_line.h"

namespace qalt {
namespace {

// Holders of the lock keep it for a few system calls. Should one keep it longer than this, the
// record is appended all the same and the journal is not renamed until a later append.
constexpr std::chrono::milliseconds kLockPatience(1000);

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

std::string JournalFile::GenerationPath(const std::string& path, int generation) {
  const std::filesystem::path file(path);
  const std::string name =
      file.stem().string() + "." + std::to_string(generation) + file.extension().string();
  return (file.parent_path() / name).string();
}

std::string JournalFile::LockPath() const {
  return std::filesystem::path(path_).replace_extension(".lock").string();
}

void JournalFile::StartNewFileWhenFull() const {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path_, error);
  if (error || size < limits_.sizeLimit) return;
  // Oldest first, so that no rename replaces a generation still to be kept. A rename that fails
  // (on Windows, a file someone has open) stops the shift: the file goes on growing, and a later
  // append tries again.
  std::filesystem::remove(GenerationPath(path_, limits_.generations), error);
  for (int generation = limits_.generations - 1; generation >= 1; --generation) {
    const std::string from = GenerationPath(path_, generation);
    if (!std::filesystem::exists(from, error)) continue;
    std::filesystem::rename(from, GenerationPath(path_, generation + 1), error);
    if (error) return;
  }
  std::filesystem::rename(path_, GenerationPath(path_, 1), error);
}

std::optional<CoreMessage> JournalFile::Append(const WriteRecord& record) const {
  const std::filesystem::path path(path_);
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // The whole line in one write: the window and qaltctl, or two qaltctl runs, may append at the
  // same moment, and a line written in pieces could be split by the other's.
  const std::string line = ToJournalLine(record) + '\n';
  std::optional<AppendFailure> failure;
  {
    // The file is opened by its name under the lock: no other program renames it meanwhile.
    const std::optional<FileLock> lock = FileLock::Take(LockPath(), kLockPatience);
    if (lock) StartNewFileWhenFull();
    failure = AppendInOneWrite(path, endsMidLine_.exchange(false) ? '\n' + line : line);
  }
  if (!failure) return std::nullopt;
  endsMidLine_ = failure->cutShort;
  const char* pattern = failure->step == AppendFailure::Step::Open
                            ? QALT_TRANSLATABLE("CoreText", "Cannot open the journal %1: %2")
                            : QALT_TRANSLATABLE("CoreText", "Cannot write to the journal %1: %2");
  return FormatMessage(pattern, {path_, failure->reason});
}

std::vector<WriteRecord> JournalFile::ReadAll() const {
  // Every generation is opened before any is read, under the lock: a program that renames them
  // meanwhile changes nothing of what is read, and no record is read twice or missed.
  std::vector<std::unique_ptr<std::ifstream>> files;
  {
    const std::optional<FileLock> lock = FileLock::Take(LockPath(), kLockPatience);
    for (int generation = limits_.generations; generation >= 0; --generation) {
      const std::string name = generation == 0 ? path_ : GenerationPath(path_, generation);
      auto file = std::make_unique<std::ifstream>(std::filesystem::path(name), std::ios::binary);
      if (file->is_open()) files.push_back(std::move(file));
    }
  }
  std::vector<WriteRecord> records;
  std::string line;
  for (const auto& file : files) {
    while (std::getline(*file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (std::optional<WriteRecord> record = ParseJournalLine(line)) {
        records.push_back(*record);
      } else if (std::optional<WriteRecord> after = RecordAfterCutOne(line)) {
        records.push_back(*after);
      }
    }
  }
  return records;
}

}  // namespace qalt
