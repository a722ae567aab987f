// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "cli/drive_command.h"
#include "protocol/drive_link.h"
#include "storage/journal_writer.h"

namespace qalt::cli {

struct PortRunsOptions {
  bool json = false;  // the summary as JSON, the ports' output inside it
  bool live = false;  // one line per port redrawn on standard error (a terminal)
  std::chrono::milliseconds replyTimeout = kShortestReplyTimeout;
};

// Runs `command` on every port at once, each on a thread of its own with its own connection and
// bounded waits, so that one drive failing neither stops nor slows the others. Shows the run as
// BoardView does, then the summary. Ctrl+C stops every port after its exchange in flight. Returns
// the most serious exit code of all ports. Every write of every port goes into `journal`.
ExitCode RunOnPorts(const std::vector<std::string>& ports, const std::string& commandName,
                    const DriveCommand& command, PortRunsOptions options, std::ostream& out,
                    std::ostream& err, JournalWriter& journal);

}  // namespace qalt::cli
