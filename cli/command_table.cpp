// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_table.h"

#include "cli/commands.h"
#include "cli/file_commands.h"
#include "cli/journal_command.h"
#include "cli/monitor_command.h"
#include "cli/named_diff.h"
#include "cli/ports_command.h"
#include "cli/report_command.h"
#include "cli/set_file_command.h"
#include "cli/show_command.h"
#include "storage/app_data.h"

namespace qalt::cli {
namespace {

// Maps a command name to a PreparedCommand through one table that also feeds the --help text.
// PrepareCommand finds the entry, asks its needsPort function about the arguments, insists on a
// port if the answer is yes, and then lets the entry's prepare function check the arguments and
// build the command. The result holds two callables, one for a run without a drive and one for a
// run on a drive, and the helpers defined here fill one and leave the other empty.
bool Never(const std::vector<std::string>&) {
  return false;
}
bool Always(const std::vector<std::string>&) {
  return true;
}

// The empty first member leaves the form without a drive unset, which marks the command as one
// that runs on a connection.
PreparedCommand OnDrive(DriveCommand command) {
  return {{}, std::move(command)};
}

PreparedCommand PreparePorts(const CliOptions& options) {
  return {[args = options.arguments, json = options.json](std::ostream& out, std::ostream& err) {
            return RunPorts(args, json, out, err);
          },
          {}};
}

PreparedCommand PrepareJournalCommand(const CliOptions& options) {
  return {[args = options.arguments](std::ostream& out, std::ostream& err) {
            // JournalPath() is called when the command runs, not when it is prepared.
            return RunJournalCommand(args, JournalPath().toStdString(), out, err);
          },
          {}};
}

PreparedCommand PrepareShowCommand(const CliOptions& options) {
  const std::vector<std::string>& args = options.arguments;
  // The table uses this same function as the entry's needsPort, so the demand for a port and the
  // branch taken here cannot disagree.
  if (!ShowNeedsDrive(args)) {
    // Capturing the reference `args` by value copies the vector itself, so the lambda may run
    // after `options` is gone.
    return {[args](std::ostream& out, std::ostream&) { return RunShowFile(args, out); }, {}};
  }
  return OnDrive(PrepareShow(args));
}

// Without --names every argument counts as a file. With it the options must not count: "diff
// a.qalt --names" has two arguments but one file.
std::size_t DiffFileCount(const std::vector<std::string>& args) {
  return WantsNamedDiff(args) ? NamedDiffFileCount(args) : args.size();
}

// One file is compared with the drive. No file, or three and more, gives false, so such a command
// line is not asked for a port first but reaches the usage error in PrepareDiffCommand.
bool DiffNeedsDrive(const std::vector<std::string>& args) {
  return DiffFileCount(args) == 1;
}

PreparedCommand PrepareDiffCommand(const CliOptions& options) {
  const std::vector<std::string>& args = options.arguments;
  const bool named = WantsNamedDiff(args);
  // Must come before the files are counted: in "diff --lang en" the plain count is 2, and the
  // command would go on to compare files called "--lang" and "en".
  if (!named && ChoosesLanguage(args)) {
    throw UsageError("diff --lang chooses the language of --names: give --names too");
  }
  if (DiffFileCount(args) == 2) {
    if (named) {
      return {[args](std::ostream& out, std::ostream&) { return RunNamedDiffFiles(args, out); },
              {}};
    }
    return {
        [args](std::ostream& out, std::ostream&) { return RunDiffFiles(args[0], args[1], out); },
        {}};
  }
  // Two files were handled above, so what stops here is a count of 0 or of 3 and more; a count of
  // 1 goes on to the drive.
  if (!DiffNeedsDrive(args)) {
    throw UsageError("diff needs a parameter file and --port PORT, or two parameter files");
  }
  return OnDrive(named ? PrepareNamedDiff(args) : PrepareDiff(args));
}

PreparedCommand PrepareSetCommand(const CliOptions& options) {
  const std::vector<std::string>& args = options.arguments;
  if (SetNeedsDrive(args)) return OnDrive(PrepareSet(args));
  return {[args](std::ostream& out, std::ostream& err) { return RunSetFile(args, out, err); }, {}};
}

PreparedCommand PrepareMonitorOnOnePort(const CliOptions& options) {
  // The entry's needsPort is Always, so PrepareCommand has already refused an empty list and only
  // the upper bound is left to check.
  if (options.ports.size() > 1 || options.json) {
    throw UsageError("monitor watches one drive: give one --port, and no --json");
  }
  return OnDrive(PrepareMonitor(options.arguments));
}

}  // namespace

// Builds a new vector on each call, so a reference to an entry is good only while that result
// lives. An empty portMissing selects the general "NAME needs --port PORT" text in PrepareCommand.
std::vector<CommandEntry> CommandTable() {
  return {
      {"ports",
       {{"ports [--json]",
         "list the serial ports the system reports, with what it\n"
         "says of each device (a USB adapter by its /dev/serial/by-id\n"
         "name, its USB IDs and serial number); --json for scripts"}},
       Never,
       {},
       PreparePorts},
      {"probe",
       {{"probe", "connect as the program does; prints \"connected\""}},
       Always,
       {},
       [](const CliOptions& options) { return OnDrive(PrepareProbe(options.arguments)); }},
      {"read",
       {{"read PnNNN...", "print each parameter's value text, one \"PnNNN VVVV\" per line"}},
       Always,
       {},
       [](const CliOptions& options) { return OnDrive(PrepareRead(options.arguments)); }},
      {"write",
       {{"write PnNNN VVVV", "write a value text (four hexadecimal digits)"}},
       Always,
       {},
       [](const CliOptions& options) { return OnDrive(PrepareWrite(options.arguments)); }},
      {"set",
       {{"set PnNNN VALUE",
         "check VALUE as the grid does (2000, -5, 1-7-1, 12-1) and\n"
         "write it; out of range exits 1"},
        {"set FILE PnNNN VALUE",
         "the same check with the limits of the file's own Pn904, and\n"
         "the value written into the parameter file, which is\n"
         "replaced only once the whole new one is written; no drive"}},
       SetNeedsDrive,
       "set PnNNN VALUE needs --port PORT; set FILE PnNNN VALUE edits a file",
       PrepareSetCommand},
      {"monitor",
       {{"monitor " + MonitorSynopsis(),
         "poll a monitor page every 200 ms (or MS) and print a line\n"
         "per tick, until N ticks or Ctrl+C; a lost port or a drive\n"
         "that stops answering is reopened every second"}},
       Always,
       {},
       PrepareMonitorOnOnePort},
      {"show",
       {{"show [FILE] [--sheet N] [--lang en|zh] [--format text|tsv]",
         "print sheets as the program shows them, with the values of\n"
         "a parameter file or, without FILE, read from the drive:\n"
         "every sheet of the drive model, or sheet N"}},
       ShowNeedsDrive,
       "show needs a parameter file or --port PORT",
       PrepareShowCommand},
      {"save",
       {{"save FILE",
         "read the drive's 311 parameters into a parameter file (.qalt\n"
         "is appended unless FILE ends in it); {port} and {model} in\n"
         "FILE become the port and the drive's Pn000, every character\n"
         "other than a letter, a digit, - and _ replaced by _\n"
         "(/dev/ttyUSB0 gives _dev_ttyUSB0); on several ports FILE\n"
         "must hold {port}"}},
       Always,
       {},
       [](const CliOptions& options) {
         // The port count goes along because with two ports and no {port} in FILE both drives
         // would be saved under one name.
         return OnDrive(PrepareSave(options.arguments, options.ports.size()));
       }},
      {"load",
       {{"load [--accept-outside-limits] FILE",
         "write a parameter file's values to the drive; the whole\n"
         "file is checked first, a refused write stops and exits 1;\n"
         "values the drive would then hold outside the limits that\n"
         "follow Pn904 (the file's over the drive's) are listed, and\n"
         "nothing is written (exit 1) unless --accept-outside-limits"}},
       Always,
       {},
       [](const CliOptions& options) { return OnDrive(PrepareLoad(options.arguments)); }},
      {"diff",
       {{"diff FILE",
         "print \"PnNNN file=XXXX drive=YYYY\" for every parameter\n"
         "load would write whose value differs; exits 1 if any"},
        {"diff FILE1 FILE2", "the same comparison between two files, without a drive"},
        {"diff ... --names [--lang en|zh]",
         "add each parameter's description and both values as its\n"
         "sheet shows them (-3000, 1-7-1) with the unit; the\n"
         "descriptions in the window's language unless --lang"}},
       DiffNeedsDrive,
       "diff FILE needs --port PORT; diff FILE1 FILE2 compares two files",
       PrepareDiffCommand},
      {"report",
       {{"report [--lang en|zh] [--note TEXT] PDF [FILE]",
         "write the commissioning report as a PDF: the drive's port,\n"
         "model and version, the date and every parameter of its\n"
         "sheets as they show it, read from the drive or, with FILE,\n"
         "from a parameter file, and the note; .pdf is appended\n"
         "unless PDF ends in it; in the window's language unless\n"
         "--lang; made by qalt-report, which comes with the window\n"
         "program's package"}},
       ReportNeedsDrive,
       "report needs a parameter file or --port PORT",
       PrepareReportHandOver},
      {"history",
       {{"history " + JournalCommandSynopsis(),
         "print the journal of writes the program and qaltctl keep\n"
         "(time, port, parameter, before -> after, the drive's\n"
         "verdict, cause), oldest first, from TIME on (ISO 8601)"}},
       Never,
       {},
       PrepareJournalCommand},
  };
}

std::string CommandsHelp(std::size_t textColumn) {
  const std::string indent(textColumn, ' ');
  std::string help;
  for (const CommandEntry& command : CommandTable()) {
    for (const CommandHelp& entry : command.help) {
      std::string line = "  " + entry.synopsis;
      // Two blanks at least between the synopsis and its text.
      if (line.size() + 2 <= textColumn) {
        // Padding starts the text at `textColumn`. With 30, a synopsis of 26 characters makes a
        // line of 28 and still fits with two blanks; one of 27 sends its text to the next line.
        line.resize(textColumn, ' ');
      } else {
        line += "\n" + indent;
      }
      std::string::size_type from = 0;
      for (;;) {
        // On the last line `end` is npos, and `end - from` is still at least what remains, so
        // substr takes the rest of the text.
        const std::string::size_type end = entry.text.find('\n', from);
        line += entry.text.substr(from, end - from) + "\n";
        if (end == std::string::npos) break;
        // Added only after the test for the last line, so no stray indent is left in front of the
        // next command.
        line += indent;
        from = end + 1;
      }
      help += line;
    }
  }
  return help;
}

namespace {

// Checks only that a port was named, not that it exists or opens.
void RequirePort(const CliOptions& options, const std::string& portMissing) {
  if (options.ports.empty()) throw UsageError(portMissing);
}

}  // namespace

PreparedCommand PrepareCommand(const CliOptions& options) {
  const std::string& name = options.command;
  const std::string portMissing = name + " needs --port PORT";
  for (const CommandEntry& command : CommandTable()) {
    if (command.name != name) continue;
    // The port is checked before prepare runs, so a command line with both a missing port and bad
    // arguments is told about the port.
    if (command.needsPort(options.arguments)) {
      RequirePort(options, command.portMissing.empty() ? portMissing : command.portMissing);
    }
    return command.prepare(options);
  }
  // A name that is no command is taken for one that talks to a drive: the port comes first.
  RequirePort(options, portMissing);
  // Reached only with a port given: "foo" alone ends with "foo needs --port PORT", and "--port
  // COM3 foo" with "unknown command foo".
  throw UsageError("unknown command " + name);
}

}  // namespace qalt::cli
