// SPDX-License-Identifier: GPL-3.0-or-later
// qaltctl: the command-line companion of QALT/B Setup.
#include <QCoreApplication>
#include <chrono>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/auto_port.h"
#include "cli/cli_options.h"
#include "cli/command_table.h"
#include "cli/drive_connection.h"
#include "cli/exit_codes.h"
#include "cli/failures.h"
#include "cli/interrupt_request.h"
#include "cli/port_runs.h"
#include "cli/terminal.h"
#include "cli/terminal_progress.h"
#include "cli/usage_text.h"
#include "core/version.h"
#include "storage/app_data.h"
#include "storage/journal_writer.h"

namespace {

using namespace qalt::cli;
using qalt::JournalPath;
using qalt::JournalWriter;

// Takes qaltctl from its arguments to its exit code. Run answers help and version itself and
// leaves the rest to Dispatch, which prepares the command, finishes it at once if it needs no
// drive, and otherwise settles the ports. A single port without JSON runs here on the standard
// streams; everything else goes to RunOnPorts. An exception that reaches Run becomes a message and
// an exit code through FailureOf.
ExitCode RunOnOnePort(const std::string& port, const DriveCommand& command, JournalWriter& journal,
                      std::chrono::milliseconds replyTimeout) {
  // Ctrl+C or SIGTERM stops the command at its next wait: a write out is waited for, and
  // journalled, before the program ends.
  const InterruptRequest interrupt;
  // Declared after `interrupt` and so destroyed before it: signals are still caught while the
  // session is being closed.
  DriveConnection session(port, &journal, replyTimeout);
  session.Link().SetStopFlag(&interrupt.Flag());
  TerminalProgress progress(std::cerr);
  CommandIo io{std::cout, std::cerr, progress, {}};
  return command(session, io);
}

ExitCode Dispatch(const CliOptions& options) {
  // Comes before the ports are resolved, so a usage error or a faulty parameter file is reported
  // without looking for a drive.
  const PreparedCommand command = PrepareCommand(options);
  if (command.withoutDrive) return command.withoutDrive(std::cout, std::cerr);
  const std::vector<std::string> ports = ResolveAutoPort(options.ports, std::cerr);
  JournalWriter journal(JournalPath().toStdString());
  // With --json even a single port goes to RunOnPorts, which is the one given the JSON option.
  if (ports.size() == 1 && !options.json) {
    return RunOnOnePort(ports.front(), command.onDrive, journal, options.replyTimeout);
  }
  const PortRunsOptions runs{.json = options.json,
                             .live = StandardErrorTakesCursorCodes(),
                             .replyTimeout = options.replyTimeout};
  return RunOnPorts(ports, options.command, command.onDrive, runs, std::cout, std::cerr, journal);
}

int Run(const std::vector<std::string>& args) {
  try {
    const CliOptions options = ParseCliOptions(args);
    if (options.help) {
      std::cout << UsageText();
      return kExitSuccess;
    }
    if (options.version) {
      std::cout << qalt::VersionLine("qaltctl");
      return kExitSuccess;
    }
    return Dispatch(options);
  } catch (...) {
    // std::current_exception gives the exception only while it is being handled, so this call has
    // to stay inside the handler.
    const Failure failure = FailureOf(std::current_exception());
    Complain(failure, std::cerr);
    return failure.code;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Qt SerialPort wants an application object; nothing here runs its event loop.
  QCoreApplication application(argc, argv);
  qalt::TakeOverEarlierPreferences();
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
