#include "cli/monitor_command.h"

#include <QLocale>
#include <chrono>

#include "catalogue/text_grid.h"
#include "cli/cli_options.h"
#include "monitor/monitor_pages.h"
#include "monitor/monitor_sheet.h"
#include "monitor/sample_log.h"
#include "values/conversion_error.h"
#include "editing/sheet_refresh.h"

namespace qalt::cli {
namespace {

struct MonitorOptions {
  int page = 0;
  long count = -1;  // until stopped
  int intervalMs = 200;
  bool csv = false;
};

long PositiveNumber(const std::string& option, const std::string& text) {
  try {
    std::size_t end = 0;
    const long value = std::stol(text, &end);
    if (end == text.size() && value > 0) return value;
  } catch (const std::exception&) {
  }
  throw UsageError(option + " takes a positive number, not " + text);
}

MonitorOptions ParseMonitorOptions(const std::vector<std::string>& args) {
  MonitorOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 == args.size()) throw UsageError(arg + " needs a value");
      return args[++i];
    };
    if (arg == "--page") {
      const std::string& page = value();
      if (page == "motor") {
        options.page = 0;
      } else if (page == "pulse") {
        options.page = 1;
      } else if (page == "advance") {
        options.page = 2;
      } else {
        throw UsageError("--page takes motor, pulse or advance");
      }
    } else if (arg == "--count") {
      options.count = PositiveNumber(arg, value());
    } else if (arg == "--interval") {
      options.intervalMs = static_cast<int>(PositiveNumber(arg, value()));
    } else if (arg == "--csv") {
      options.csv = true;
    } else {
      throw UsageError("monitor does not take " + arg);
    }
  }
  return options;
}

char UsersDecimalPoint() {
  const QString point = QLocale::system().decimalPoint();
  return point.isEmpty() ? '.' : point.front().toLatin1();
}

// "1200 ms  Speed -100 RPM  Current 12.3 A ...": the page's rows as the grid shows them.
std::string TextLine(std::int64_t timeMs, const TextGrid& grid) {
  std::string line = std::to_string(timeMs) + " ms";
  for (int row = 1; row < grid.RowCount(); ++row) {
    line += "  " + grid.Cell(0, row) + " " + grid.Cell(1, row) + " " + grid.Cell(2, row);
  }
  return line;
}

}  // namespace

ExitCode RunMonitor(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err) {
  const MonitorOptions options = ParseMonitorOptions(args);
  session.Connect();
  session.State().EnterMonitorMode();
  Clock& clock = session.Time();
  ValueStore store;
  const Clock::TimePoint start = clock.Now();
  const std::vector<int> pages{options.page};
  if (options.csv) out << CsvHeader(pages) << std::endl;
  bool reported = false;
  for (long tick = 0; options.count < 0 || tick < options.count; ++tick) {
    const Clock::TimePoint due = start + std::chrono::milliseconds(options.intervalMs) * tick;
    clock.SleepUntil(due);
    RefreshMonitorPage(session.Link(), store, options.page);
    const auto timeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - start).count();
    TextGrid grid;
    const std::vector<std::string> unreadable =
        FillMonitorSheet(options.page, store, options.csv ? '.' : UsersDecimalPoint(), grid);
    if (options.csv) {
      out << CsvLine(TakeSample(options.page, timeMs, store), pages) << std::endl;
    } else {
      out << TextLine(timeMs, grid) << std::endl;
    }
    if (!unreadable.empty() && !reported) {
      reported = true;
      err << "qaltctl: " << ConversionError(unreadable.front()).what() << std::endl;
    }
  }
  return kExitSuccess;
}

}  // namespace qalt::cli
