// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <mutex>
#include <optional>
#include <string>

#include "journal/journal_file.h"
#include "journal/write_record.h"
#include "storage/app_data.h"

namespace qalt {

// "2026-12-15T10:04:05.123+01:00": ISO 8601 with milliseconds and the offset from UTC, always
// written out, "+00:00" too, so that every line of the journal reads the same way.
QString IsoTimeWithOffset(const QDateTime& time);
// The time of a write as the journal records it: now, in that form.
std::string JournalTimeNow();

// The journal of writes as the program and qaltctl append to it: one record at a time, from any
// thread, starting a new file at the size the user's preferences name. A write that cannot be
// journalled still went to the drive; the failure is told once.
class JournalWriter {
 public:
  explicit JournalWriter(std::string path)
      : file_(std::move(path), {.sizeLimit = JournalSizeLimit()}) {}

  const JournalFile& File() const { return file_; }

  // Appends the record. The first time one cannot be written, returns what to tell the user;
  // nothing otherwise.
  std::optional<CoreMessage> Append(const WriteRecord& record);

 private:
  JournalFile file_;
  std::mutex mutex_;
  bool told_ = false;
};

}  // namespace qalt
