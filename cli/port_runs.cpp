// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/port_runs.h"

#include <QThread>
#include <atomic>
#include <chrono>
#include <memory>

#include "cli/board_view.h"
#include "cli/interrupt_request.h"
#include "cli/port_run.h"
#include "cli/run_board.h"
#include "cli/run_summary.h"
#include "serial/port_factory.h"

namespace qalt::cli {
namespace {

// How often the showing thread looks for Ctrl+C when nothing else happens.
constexpr std::chrono::milliseconds kLookPeriod{100};

}  // namespace

ExitCode RunOnPorts(const std::vector<std::string>& ports, const std::string& commandName,
                    const DriveCommand& command, PortRunsOptions options, std::ostream& out,
                    std::ostream& err, JournalWriter& journal) {
  const InterruptRequest interrupt;
  std::atomic<bool> stop{false};
  RunBoard board(ports);
  // The ports open on their threads at once: what Qt would register at the first of them is
  // registered here first.
  RegisterSerialTypes();
  // QThread rather than std::thread: a serial port needs the event dispatcher a QThread brings,
  // even though nothing here runs an event loop.
  std::vector<std::unique_ptr<QThread>> threads;
  for (std::size_t index = 0; index < ports.size(); ++index) {
    threads.emplace_back(QThread::create(
        [index, &command, &board, &stop, &journal, replyTimeout = options.replyTimeout] {
          RunOnePort(index, command, board, stop, journal, replyTimeout);
        }));
  }
  for (const auto& thread : threads) thread->start();

  BoardView view(out, err, options.live, options.json);
  while (!board.AllDone()) {
    const std::vector<PortLine> lines = board.WaitForChange(kLookPeriod);
    view.Update(lines, board.Statuses());
    if (interrupt.Requested() && !stop.exchange(true)) {
      view.Say("qaltctl: stopping every drive after its exchange in flight", board.Statuses());
    }
  }
  for (const auto& thread : threads) thread->wait();
  view.Update(board.WaitForChange(std::chrono::milliseconds(0)), board.Statuses());

  const std::vector<PortStatus> done = board.Statuses();
  view.Finish(done);
  if (options.json) {
    out << SummaryJson(commandName, done);
  } else {
    PrintSummary(done, out);
  }
  out << std::flush;
  return WorstExitCode(done);
}

}  // namespace qalt::cli
