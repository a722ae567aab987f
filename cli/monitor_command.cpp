// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/monitor_command.h"

#include <QLocale>
#include <atomic>
#include <chrono>
#include <optional>

#include "catalogue/text_grid.h"
#include "cli/drive_recovery.h"
#include "core/option_reader.h"
#include "core/usage_error.h"
#include "monitor/monitor_page_fill.h"
#include "monitor/monitor_pages.h"
#include "monitor/monitor_poll.h"
#include "monitor/sample_log.h"
#include "serial/link_failure.h"
#include "values/conversion_error.h"

namespace qalt::cli {
namespace {

// Polls one monitor page of a drive at a fixed interval and prints each poll as a text or CSV
// line. PrepareMonitor parses the arguments into these options at once and returns a command that
// keeps its own copy of them. When that command runs, Monitor connects, counts its ticks from one
// start time and polls through PollOrLose. A lost link either ends the run or, when reconnecting,
// leads to a wait for the drive, after which polling resumes at the next tick due. The same option
// reader serves both parsing and the usage synopsis.
struct MonitorOptions {
  int page = 0;
  long count = -1;  // until stopped
  int intervalMs = 200;
  bool csv = false;
  bool reconnect = true;
};

long PositiveNumber(const std::string& option, const std::string& text) {
  try {
    // stol stops at the first character it can't use, so `end` must reach the text's end: "5x"
    // gives 5 with end 1 and is refused. Text without a number and values too large for long make
    // stol throw. These cases, zero and negatives all fall through to the one usage error.
    std::size_t end = 0;
    const long value = std::stol(text, &end);
    if (end == text.size() && value > 0) return value;
  } catch (const std::exception&) {
  }
  throw UsageError(option + " takes a positive number, not " + text);
}

// The monitor pages' command-line names in page order: "motor, pulse or advance" with ", " and
// " or ".
std::string PageNames(std::string_view between, std::string_view beforeLast) {
  std::string names;
  for (int page = 0; page < kMonitorPageCount; ++page) {
    // With three pages, page 1 is preceded by `between` and page 2, the last, by `beforeLast`;
    // page 0 gets no separator.
    if (page > 0) names += page + 1 < kMonitorPageCount ? between : beforeLast;
    names += MonitorPageOptionName(page);
  }
  return names;
}

// The handlers keep a reference to `into`, so the options must outlive the reader that is
// returned.
OptionReader MonitorOptionReader(MonitorOptions& into) {
  OptionReader reader("monitor");
  reader
      .Value("--page", PageNames("|", "|"),
             "the page to poll; " + MonitorPageOptionName(0) + " when not given",
             [&into](const std::string& page) {
               const std::optional<int> named = MonitorPageNamed(page);
               if (!named) throw UsageError("--page takes " + PageNames(", ", " or "));
               into.page = *named;
             })
      .Value("--count", "N",
             "stop after N ticks instead of at Ctrl+C; ticks missed while the drive was lost "
             "count",
             [&into](const std::string& count) { into.count = PositiveNumber("--count", count); })
      .Value("--interval", "MS", "poll every MS milliseconds instead of every 200",
             [&into](const std::string& interval) {
               into.intervalMs = static_cast<int>(PositiveNumber("--interval", interval));
             })
      .Flag("--csv", "print comma-separated values under a header line",
            [&into] { into.csv = true; })
      .Flag("--no-reconnect",
            "exit 3 when the port is lost or the drive stops answering, instead of reopening the "
            "port every second until the drive answers again",
            [&into] { into.reconnect = false; });
  return reader;
}

MonitorOptions ParseMonitorOptions(const std::vector<std::string>& args) {
  MonitorOptions options;
  MonitorOptionReader(options).Read(args, Positionals::kRejected);
  return options;
}

char UsersDecimalPoint() {
  // front() needs a non-empty string, hence the fallback to '.'.
  const QString point = QLocale::system().decimalPoint();
  return point.isEmpty() ? '.' : point.front().toLatin1();
}

// "1200 ms  Speed -100 RPM  Current 12.3 A ...": the page's rows as the grid shows them.
std::string TextLine(std::int64_t timeMs, const TextGrid& grid) {
  std::string line = std::to_string(timeMs) + " ms";
  // Row 0 is left out, so a grid with no further rows gives the time alone.
  for (int row = 1; row < grid.RowCount(); ++row) {
    line += "  " + grid.Cell(0, row) + " " + grid.Cell(1, row) + " " + grid.Cell(2, row);
  }
  return line;
}

// The lost drive's reason, or nothing when the poll went through. Without reconnecting, the loss
// leaves as it came.
std::optional<std::string> PollOrLose(DriveLink& link, MonitorPoll& poll, int page,
                                      bool reconnect) {
  try {
    // `poll` is assigned only when the poll succeeds; after a loss it still holds the previous
    // tick's values, so the caller must not print it.
    poll = PollMonitorPage(link, page);
    return std::nullopt;
  } catch (...) {
    const std::optional<QString> lost = LinkFailureOf(std::current_exception());
    // An exception that is no link failure is rethrown unchanged even when reconnecting is on.
    if (!lost || !reconnect) throw;
    return lost->toStdString();
  }
}

// Sleeps until `deadline`, in pieces while a stop may come: a long interval would hold it up. The
// next poll then ends the run.
void SleepUntilOrStopped(Clock& clock, Clock::TimePoint deadline, const std::atomic<bool>* stop) {
  // Each piece is slept only while more than one look period remains, so the pieces never pass the
  // deadline; the last stretch is left to SleepUntil. Without a stop flag the whole wait is a
  // single sleep.
  while (stop && !stop->load() && clock.Now() + kStopLookPeriod < deadline) {
    clock.SleepFor(kStopLookPeriod);
  }
  if (!stop || !stop->load()) clock.SleepUntil(deadline);
}

// The first tick due at or after `elapsed` since the start.
long FirstTickFrom(Clock::Duration elapsed, std::chrono::milliseconds interval) {
  // Rounds up to a whole tick. At an interval of 200 ms, 450 ms gives tick 3, due at 600 ms, while
  // exactly 400 ms gives tick 2: adding the interval less one clock unit keeps an exact multiple
  // from moving on to the next tick.
  return static_cast<long>((elapsed + interval - Clock::Duration(1)) / interval);
}

ExitCode Monitor(DriveConnection& session, const MonitorOptions& options, std::ostream& out,
                 std::ostream& err) {
  session.Connect();
  session.State().EnterMonitorMode();
  Clock& clock = session.Time();
  MonitorPoll poll;
  // Read after connecting, so the time spent on that counts neither in the printed times nor
  // towards the ticks.
  const Clock::TimePoint start = clock.Now();
  const auto interval = std::chrono::milliseconds(options.intervalMs);
  std::optional<Clock::TimePoint> end;
  // Stays empty for an unlimited run. Ten ticks of 200 ms put the end at 2000 ms after the start,
  // however many of them get printed.
  if (options.count > 0) end = start + interval * options.count;
  const std::vector<int> pages{options.page};
  if (options.csv) out << CsvHeader(pages) << std::endl;
  bool reported = false;
  for (long tick = 0; options.count < 0 || tick < options.count; ++tick) {
    // Each deadline is worked out from `start`, not from the previous poll, so the time polls take
    // doesn't add up: at 200 ms, tick 5 is due at 1000 ms.
    SleepUntilOrStopped(clock, start + interval * tick, session.Link().StopFlag());
    if (const auto lost = PollOrLose(session.Link(), poll, options.page, options.reconnect)) {
      if (!AwaitDriveBack(session, *lost, end, err)) return kExitDriveFault;
      // The ticks missed meanwhile print nothing; polling goes on at the next one due.
      tick = FirstTickFrom(clock.Now() - start, interval) - 1;
      // The loop's ++tick makes up for the one subtracted above. If the next tick due is already
      // at or past --count, the loop ends and the run counts as a success.
      continue;
    }
    // Taken after the poll, so the printed time includes how long the poll took and is not the
    // tick's nominal time.
    const auto timeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - start).count();
    TextGrid grid;
    // The grid is filled in CSV mode too, where its text goes unused, because this call is also
    // what finds the unreadable values.
    const std::vector<std::string> unreadable =
        FillMonitorPage(poll, options.csv ? '.' : UsersDecimalPoint(), grid);
    if (options.csv) {
      // endl flushes each line, so a program reading through a pipe gets every tick as it happens.
      out << CsvLine(TakeSample(poll, timeMs), pages) << std::endl;
    } else {
      out << TextLine(timeMs, grid) << std::endl;
    }
    // Only the first unreadable value of the whole run is reported; otherwise the same complaint
    // could follow every tick.
    if (!unreadable.empty() && !reported) {
      reported = true;
      err << "qaltctl: " << ConversionError(unreadable.front()).what() << std::endl;
    }
  }
  return kExitSuccess;
}

}  // namespace

std::string MonitorSynopsis() {
  // The reader needs options to refer to, but Synopsis is asked of it without reading any
  // arguments.
  MonitorOptions unused;
  return MonitorOptionReader(unused).Synopsis();
}

DriveCommand PrepareMonitor(const std::vector<std::string>& args) {
  // Parsing happens in the capture, while the command is being prepared, so a usage error is
  // thrown before the drive is contacted.
  return [options = ParseMonitorOptions(args)](DriveConnection& session, CommandIo& io) {
    return Monitor(session, options, io.out, io.err);
  };
}

}  // namespace qalt::cli
