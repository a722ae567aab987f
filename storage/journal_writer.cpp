// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/journal_writer.h"

#include <cstdlib>

#include "core/translatable.h"

namespace qalt {

// Writes times with their UTC offset and appends journal records one at a time, handing back a
// message for the first failure only.
QString IsoTimeWithOffset(const QDateTime& time) {
  const int offset = time.offsetFromUtc();
  // The sign is dropped before dividing and put back as text: -12600 seconds gives 210 minutes,
  // hence "-03:30".
  const int minutes = std::abs(offset) / 60;
  return time.toString("yyyy-MM-ddTHH:mm:ss.zzz") + (offset < 0 ? "-" : "+") +
         QString("%1:%2").arg(minutes / 60, 2, 10, QChar('0')).arg(minutes % 60, 2, 10, QChar('0'));
}

std::string JournalTimeNow() {
  return IsoTimeWithOffset(QDateTime::currentDateTime()).toStdString();
}

std::optional<CoreMessage> JournalWriter::Append(const WriteRecord& record) {
  const std::lock_guard<std::mutex> one(mutex_);
  const std::optional<CoreMessage> failure = file_.Append(record);
  // An empty result does not prove the record was written: once told_ is set, later failures
  // return nothing too.
  if (!failure || told_) return std::nullopt;
  told_ = true;
  return FormatMessage(
      QALT_TRANSLATABLE("CoreText",
                        "%1. The writes still go to the drive; they are not journalled."),
      {*failure});
}

}  // namespace qalt
