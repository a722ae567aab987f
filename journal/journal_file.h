// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "core/core_message.h"
#include "journal/write_record.h"

namespace qalt {

// The journal of writes on disk: JSON Lines, one record a line, only ever appended to. Each
// record goes to the file with one write as it is appended, so a crash loses at most that line,
// and records that several programs append at once never mix. A record cut short (a full disk,
// a crash mid-write) costs only itself: the records after it read whole.
class JournalFile {
 public:
  explicit JournalFile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  // Appends one line, creating the file and its folder when missing. On failure returns why;
  // the journal stays usable for the next record.
  std::optional<CoreMessage> Append(const WriteRecord& record) const;

  // Every record in the file, oldest first; lines that are not records are skipped, and a record
  // that follows a cut one on the same line is read. An absent file has none.
  std::vector<WriteRecord> ReadAll() const;

 private:
  std::string path_;
  // The last append left part of its line in the file: the next one begins with a line break.
  mutable std::atomic<bool> endsMidLine_{false};
};

}  // namespace qalt
