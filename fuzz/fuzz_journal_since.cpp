// SPDX-License-Identifier: GPL-3.0-or-later
// qaltctl history --since TIME fed arbitrary times: the first line of the input is the TIME typed,
// each further line the time of one record in the journal. The command either refuses the TIME
// as a usage error or lists, oldest first, exactly the records written from TIME on and every
// record whose time it cannot read; a record written at TIME itself is listed.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/journal_command.h"
#include "core/usage_error.h"
#include "fuzz/fuzz_input.h"
#include "journal/journal_file.h"

namespace {

using namespace qalt;
using namespace qalt::cli;

WriteRecord RecordAt(const std::string& time) {
  WriteRecord record;
  record.time = time;
  record.port = "COM3";
  record.parameter = 100;
  record.before = "0000";
  record.after = "0001";
  record.shown = "1";
  record.accepted = true;
  record.cause = kCauseEdit;
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder("fuzz_journal_since");
  fuzz::FuzzInput input(data, size);
  const std::string sinceText = input.Field('\n');
  std::vector<std::string> times;
  while (!input.Empty() && times.size() < 64) times.push_back(input.Field('\n'));

  const QDateTime since = ParseJournalTime(sinceText);
  if (since.isValid()) {
    // A record written at the very time given is from that time on.
    if (!ListedSince(RecordAt(sinceText), since)) std::abort();
  }

  const std::filesystem::path journalPath = folder.Path() / "write-journal.jsonl";
  std::filesystem::remove(journalPath);
  const JournalFile journal(journalPath.string());
  std::size_t listed = 0;
  for (const std::string& time : times) {
    if (journal.Append(RecordAt(time))) std::abort();
    if (!since.isValid()) continue;
    const bool shown = ListedSince(RecordAt(time), since);
    const QDateTime written = ParseJournalTime(time);
    if (shown != (!written.isValid() || written >= since)) std::abort();
    listed += shown ? 1 : 0;
  }

  std::ostringstream out;
  std::ostringstream err;
  try {
    if (RunJournalCommand({"--since", sinceText}, journalPath.string(), out, err) != 0)
      std::abort();
  } catch (const UsageError&) {
    if (since.isValid()) std::abort();
    return 0;
  }
  if (!since.isValid()) std::abort();
  std::size_t lines = 0;
  for (const char c : out.str()) lines += c == '\n';
  if (lines != listed) std::abort();
  if (listed == 0 && err.str().empty()) std::abort();
  return 0;
}
