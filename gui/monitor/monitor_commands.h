#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "monitor/sample_log.h"

namespace qalt {

class TMainForm;

// What the session calls a poll of the monitor page while it runs.
inline constexpr const char* kMonitorPollJob = "Polling the monitor";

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
  // Writes the plot as it is on screen to a PNG file the user chooses.
  void SaveImage();
  // On, each poll is followed by the next as soon as it ended, instead of at the next tick; the
  // timer's ticks go on and find the drive busy, or restart the chain after a skipped poll.
  void SetFastSampling(bool on) { fastSampling_ = on; }
  bool FastSampling() const { return fastSampling_; }

  // Every sample of the run.
  const SampleLog& Log() const { return log_; }

 private:
  void SetMonitorTabs();
  // Polls a monitor page, then shows it, records and plots the sample and reports an item it
  // could not read; `then` runs after a poll that got through.
  void PollMonitorPage(int page, std::function<void()> then);
  void ReportUnreadableOnce(const std::vector<std::string>& unreadable);
  // With fast sampling, polls again once the window has shown this poll's results.
  void PollAgainIfFast();

  TMainForm& form_;
  SampleLog log_;
  Clock::TimePoint start_{};
  // An item the monitor cannot read is reported once per run, not on every tick.
  bool unreadableReported_ = false;
  bool fastSampling_ = false;
};

}  // namespace qalt
