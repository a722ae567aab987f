// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/core_message.h"
#include "journal/write_record.h"

namespace qalt {

// The size at which the journal starts a new file, unless the user's preferences name another.
inline constexpr std::uintmax_t kDefaultJournalSizeLimit = 10 * 1024 * 1024;
// How many earlier files of the journal are kept beside the current one.
inline constexpr int kJournalGenerations = 5;

// When the journal starts a new file, and how many earlier ones it keeps.
struct JournalLimits {
  std::uintmax_t sizeLimit = kDefaultJournalSizeLimit;
  int generations = kJournalGenerations;
};

// The journal of writes on disk: JSON Lines, one record a line, only ever appended to. Each
// record goes to the file with one write as it is appended, so a crash loses at most that line,
// and records that several programs append at once never mix. A record cut short (a full disk,
// a crash mid-write) costs only itself: the records after it read whole.
//
// Once the file has reached the size limit, the next append first renames it to the first
// earlier generation ("write-journal.jsonl" to "write-journal.1.jsonl", the first to the second
// and so on, the oldest of the generations kept dropped) and starts a new one. Appends and the
// renaming happen under a lock on a file beside the journal ("write-journal.lock"), so that of
// several programs appending at once only one renames, and none writes into a file after it was
// renamed.
class JournalFile {
 public:
  explicit JournalFile(std::string path, JournalLimits limits = {})
      : path_(std::move(path)), limits_(limits) {}

  const std::string& Path() const { return path_; }

  // Earlier generation `generation` (1 the most recent) of the journal at `path`.
  static std::string GenerationPath(const std::string& path, int generation);

  // Appends one line, creating the file and its folder when missing. On failure returns why;
  // the journal stays usable for the next record.
  std::optional<CoreMessage> Append(const WriteRecord& record) const;

  // Every record in the earlier generations and the file, oldest first; lines that are not
  // records are skipped, and a record that follows a cut one on the same line is read. An absent
  // file has none.
  std::vector<WriteRecord> ReadAll() const;

 private:
  std::string LockPath() const;
  // Renames the file and its earlier generations when it has reached the size limit. Called
  // with the lock held.
  void StartNewFileWhenFull() const;

  std::string path_;
  JournalLimits limits_;
  // The last append left part of its line in the file: the next one begins with a line break.
  mutable std::atomic<bool> endsMidLine_{false};
};

}  // namespace qalt
