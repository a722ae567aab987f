// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "cli/drive_connection.h"
#include "cli/exit_codes.h"
#include "cli/terminal_progress.h"

namespace qalt::cli {

// Where a command run on one drive sends what it has to say.
struct CommandIo {
  std::ostream& out;  // results
  std::ostream& err;  // complaints
  ProgressSink& progress;
  // How the run ended, in a few words for a summary, when the exit code alone does not say it:
  // "refused at Pn305", "2 differ".
  std::string outcome;
};

// A command whose arguments are checked, ready to run on a drive: it connects, does its work and
// returns its exit code, or throws what ended it.
using DriveCommand = std::function<ExitCode(DriveConnection& session, CommandIo& io)>;

}  // namespace qalt::cli
