// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "cli/drive_command.h"
#include "cli/run_board.h"
#include "storage/journal_writer.h"

namespace qalt::cli {

// Runs `command` on the drive at port number `index` of `board`: connects, tells the summary
// the drive's model (its Pn000, read with who it is), runs the command and reports to the board
// what it printed, how far it got and how it ended. Whatever the command throws ends this port's
// run only. While `stop` is set, no exchange starts. Every write goes into `journal`. Runs on the
// thread that owns this port's connection; returns once the port is closed. The link waits
// `replyTimeout` for each reply.
void RunOnePort(std::size_t index, const DriveCommand& command, RunBoard& board,
                const std::atomic<bool>& stop, JournalWriter& journal,
                std::chrono::milliseconds replyTimeout);

}  // namespace qalt::cli
