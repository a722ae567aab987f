// SPDX-License-Identifier: GPL-3.0-or-later
// The write journal fed arbitrary text: its first line as one line the journal holds, and the
// whole input as a journal file of many lines, as the command history reads it. Every record read
// is written back unchanged, and the records the program makes of the texts read, appended to a
// journal, read back as they were made.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "journal/drive_history.h"
#include "journal/journal_file.h"
#include "journal/journal_line.h"

namespace {

using namespace qalt;

// A record that does not come back from its own line as it was.
void RequireRoundTrip(const WriteRecord& record) {
  const std::string line = ToJournalLine(record);
  if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) std::abort();
  const std::optional<WriteRecord> again = ParseJournalLine(line);
  if (!again || *again != record) std::abort();
  ToCsvLine(record);
}

// Gives each record's texts to a connection's history, which journals its writes as the window
// does, and checks that the journal reads them back as they were made.
void RequireJournalledAsMade(const std::vector<WriteRecord>& read,
                             const std::filesystem::path& journalPath) {
  std::filesystem::remove(journalPath);
  const JournalFile journal(journalPath.string());
  std::vector<WriteRecord> made;
  DriveHistory history;
  std::string time;
  history.SetNow([&time] { return time; });
  history.SetSink([&](const WriteRecord& record) {
    made.push_back(record);
    if (journal.Append(record)) std::abort();
  });
  for (const WriteRecord& record : read) {
    time = record.time;
    history.StartConnection(record.port, {record.model, record.version});
    history.SetCause(record.cause, record.backup);
    history.ParameterRead(record.parameter, record.before);
    history.ParameterWritten(record.parameter, record.after, record.accepted);
    history.ParameterWritten(record.parameter, record.shown, !record.accepted);
  }
  if (journal.ReadAll() != made) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder("fuzz_journal_line");
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string firstLine = text.substr(0, text.find('\n'));
  if (const std::optional<WriteRecord> record = ParseJournalLine(firstLine)) {
    RequireRoundTrip(*record);
  }

  const JournalFile file(folder.Write("read.jsonl", text).string());
  const std::vector<WriteRecord> read = file.ReadAll();
  std::size_t lines = 0;
  for (const char c : text) lines += c == '\n';
  if (read.size() > lines + 1) std::abort();
  for (const WriteRecord& record : read) RequireRoundTrip(record);

  RequireJournalledAsMade(read, folder.Path() / "written.jsonl");
  return 0;
}
