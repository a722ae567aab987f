// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/journal_command.h"

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/option_reader.h"
#include "core/usage_error.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "values/parameter_number.h"

namespace qalt::cli {
namespace {

// Prints the journal of writes as readable or comma-separated lines, on request only from a given
// time on. RunJournalCommand reads its options, loads all records, filters them with ListedSince
// and prints them in the order they were read. ParseJournalTime reads both the option and the
// records' times, so the two are understood alike.
struct JournalCommandOptions {
  std::optional<QDateTime> since;
  bool csv = false;
};

// The reader's callbacks keep a reference to `into`, which must outlive the returned reader. The
// synopsis is built from this same reader, so the help follows the options accepted.
OptionReader JournalCommandOptionReader(JournalCommandOptions& into) {
  OptionReader reader("history");
  reader
      .Value("--since", "TIME", "only the writes from TIME on (ISO 8601)",
             [&into](const std::string& text) {
               const QDateTime since = ParseJournalTime(text);
               if (!since.isValid()) {
                 throw UsageError(
                     "--since takes a time such as 2026-12-15 or "
                     "2026-12-15T08:00:00+01:00, not " +
                     text);
               }
               into.since = since;
             })
      .Flag("--csv", "print comma-separated values under a header line",
            [&into] { into.csv = true; });
  return reader;
}

std::string Line(const WriteRecord& record) {
  std::string line = record.time + "  " + record.port + "  " + ParameterName(record.parameter) +
                     "  " + (record.before.empty() ? "????" : record.before) + " -> " +
                     record.after + " (" + record.shown + ")  " +
                     (record.accepted ? "accepted" : "refused") + "  " + record.cause;
  if (!record.backup.empty()) line += "  backup " + record.backup;
  return line;
}

}  // namespace

QDateTime ParseJournalTime(const std::string& text) {
  // A text that fits neither form comes back as an invalid time, not as an exception. A date alone
  // means its midnight, local time.
  QDateTime time = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
  if (!time.isValid()) time = QDateTime::fromString(QString::fromStdString(text), Qt::ISODate);
  return time;
}

bool ListedSince(const WriteRecord& record, const QDateTime& since) {
  const QDateTime time = ParseJournalTime(record.time);
  // Compares moments, not texts: a record of 07:00Z is listed for a `since` of 08:00+01:00 on the
  // same day.
  return !time.isValid() || time >= since;
}

std::string JournalCommandSynopsis() {
  JournalCommandOptions unused;
  return JournalCommandOptionReader(unused).Synopsis();
}

ExitCode RunJournalCommand(const std::vector<std::string>& args, const std::string& journalPath,
                           std::ostream& out, std::ostream& err) {
  JournalCommandOptions options;
  JournalCommandOptionReader(options).Read(args, Positionals::kRejected);
  const std::vector<WriteRecord> records = JournalFile(journalPath).ReadAll();
  if (options.csv) out << kCsvHeader << '\n';
  std::size_t shown = 0;
  for (const WriteRecord& record : records) {
    if (options.since && !ListedSince(record, *options.since)) continue;
    out << (options.csv ? ToCsvLine(record) : Line(record)) << '\n';
    ++shown;
  }
  // With --csv the header alone stands for an empty list. Finding nothing is a success in both
  // forms.
  if (shown == 0 && !options.csv)
    err << "qaltctl: no writes in the journal " << journalPath << '\n';
  return kExitSuccess;
}

}  // namespace qalt::cli
