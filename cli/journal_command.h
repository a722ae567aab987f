// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_codes.h"
#include "journal/write_record.h"

namespace qalt::cli {

// The command history [--since TIME] [--csv]: the journal of writes that the program and qaltctl
// keep, oldest first, from TIME on (ISO 8601, e.g. 2026-12-15 or 2026-12-15T08:00+01:00).
ExitCode RunJournalCommand(const std::vector<std::string>& args, const std::string& journalPath,
                           std::ostream& out, std::ostream& err);

// A time as --since takes it and as the journal's records carry it: ISO 8601, with or without
// milliseconds. Invalid when the text is neither.
QDateTime ParseJournalTime(const std::string& text);

// Whether the command history --since lists the record: it was written at or after `since`, or its
// time cannot be read (a record is never hidden for a time the filter cannot place).
bool ListedSince(const WriteRecord& record, const QDateTime& since);

// The options of the command history, for the help.
std::string JournalCommandSynopsis();

}  // namespace qalt::cli
