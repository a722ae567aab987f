#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "monitor/sample_log.h"

namespace qalt {

class TMainForm;

// Monitor > Online Monitor, its periodic poll, and Monitor > Export CSV: the drive's live
// quantities page by page in the grid, every sample of the run in a log and on the plot.
class MonitorCommands {
 public:
  explicit MonitorCommands(TMainForm& form);

  // Shows the monitor pages, polls the first and starts the timer.
  void Start();
  // The timer's tick: polls the shown page, unless the monitor has ended or a job runs.
  void Tick();
  // Writes every sample of the run to a CSV file the user chooses.
  void ExportCsv();

  // Every sample of the run.
  const SampleLog& Log() const { return log_; }

 private:
  void SetMonitorTabs();
  // Polls a monitor page, then shows it, records and plots the sample and reports an item it
  // could not read; `then` runs after a poll that got through.
  void PollMonitorPage(int page, std::function<void()> then);
  void ReportUnreadableOnce(const std::vector<std::string>& unreadable);

  TMainForm& form_;
  SampleLog log_;
  Clock::TimePoint start_{};
  // An item the monitor cannot read is reported once per run, not on every tick.
  bool unreadableReported_ = false;
};

}  // namespace qalt
