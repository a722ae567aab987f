// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/usage_text.h"

#include "cli/cli_options.h"
#include "cli/command_table.h"

namespace qalt::cli {

// Builds the help text from two sources: the option and command lists are generated from the same
// definitions the program uses, while the paragraphs after them are fixed text. A change to the
// exit codes or to which commands accept several ports must therefore be repeated here by hand.
std::string UsageText() {
  // CliOptionReader needs an object to be built with; no arguments are read here, so its contents
  // do not matter.
  CliOptions unused;
  const OptionReader options = CliOptionReader(unused);
  // Neighbouring literals are joined before any + applies, so a + is needed only next to a call.
  // The 26 passed to both Help and CommandsHelp must stay equal to keep the two lists aligned.
  return "Usage: qaltctl " + options.Synopsis() +
         " COMMAND [ARGUMENTS]\n"
         "\n"
         "Talks to a QALT/B servo drive over a serial line.\n"
         "\n"
         "Options:\n" +
         options.Help({.textColumn = 26, .width = 92}) +
         "\n"
         "Commands:\n" +
         CommandsHelp(26) +
         "\n"
         "Several drives: give --port once for each (or list them with --ports-from) and probe,\n"
         "read, write, set, save, load, diff and show run on all at once, one connection per\n"
         "port. On a terminal each port has a line that shows how far it got; otherwise every\n"
         "line is prefixed with its port. A summary table follows (port, model, result, time),\n"
         "or with --json a JSON object with each port's result and output. Ctrl+C stops every\n"
         "port after its exchange in flight and says what each had done. monitor takes one\n"
         "port; ports, history, show FILE and diff FILE1 FILE2 need none and ignore --port.\n"
         "\n"
         "Every write (write, set, load) is appended to the journal that the program keeps too,\n"
         "write-journal.jsonl in the data folder (~/.local/share/qalt on Linux); set and write\n"
         "say on standard error when the new value acts only after the drive restarts.\n"
         "\n"
         "Exit codes: 0 success; 1 refused by the drive, out of range, or differences found;\n"
         "2 usage error, or a file that cannot be read or written or is not a parameter file;\n"
         "3 port error, drive not responding, or a garbled reply from the drive; on several\n"
         "ports the most serious of all; 130 when stopped with Ctrl+C or SIGTERM.\n";
}

}  // namespace qalt::cli
