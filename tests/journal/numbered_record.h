// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "journal/journal_line.h"
#include "journal/write_record.h"

namespace qalt::test {

// Record `number` of `writer`, padded so that its line, newline included, is `lineLength`
// bytes long (or as short as it can be).
inline WriteRecord NumberedRecord(const std::string& writer, int number, std::size_t lineLength) {
  // The number goes where any text fits; parameter numbers end at 999.
  WriteRecord record{"2026-12-15T10:04:05.123+01:00",
                     writer,
                     "0071",
                     "0106",
                     static_cast<std::uint16_t>(number % 1000),
                     "00C8",
                     "0190",
                     std::to_string(number),
                     true,
                     kCauseSet,
                     ""};
  const std::size_t bare = ToJournalLine(record).size() + 1;
  if (lineLength > bare) record.backup.assign(lineLength - bare, 'x');
  return record;
}

}  // namespace qalt::test
