// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "monitor/monitor_poll.h"
#include "monitor/sample_log.h"

class QWidget;

namespace qalt {

class ConnectionWatch;
class DriveSession;
class SheetTabBar;
class TrendPlot;
class UserDialogs;
struct SharedState;

// What the monitor needs of the window that shows it.
class MonitorCommandsHost {
 public:
  // The tabs show the monitor pages while the monitor runs.
  virtual SheetTabBar& Tabs() = 0;
  // Whether a cell of the grid may open an editor.
  virtual void SetGridEditing(bool on) = 0;
  // Draws the grid anew with what a poll of a monitor page read; returns the item texts it
  // could not read.
  virtual std::vector<std::string> ShowMonitorPage(const MonitorPoll& poll) = 0;

 protected:
  ~MonitorCommandsHost() = default;
};

// What the session calls a poll of the monitor page while it runs.
inline constexpr const char* kMonitorPollJob =
    QT_TRANSLATE_NOOP("qalt::DriveJob", "Polling the monitor");

// Monitor > Online Monitor, its periodic poll, and Monitor > Export CSV: the drive's live
// quantities page by page in the grid, every sample of the run in a log and on the plot. It owns
// the timer of the poll. With fast sampling, samples come faster than the eye needs them: the grid
// and the plot are then drawn at most once per period, with every sample since the last drawing.
class MonitorCommands {
  Q_DECLARE_TR_FUNCTIONS(MonitorCommands)

 public:
  // What the monitor uses of the program: the drive, the mode flags, the clock of the samples,
  // the window the dialogs and error boxes belong to, and the live plot under the grid.
  struct Services {
    DriveSession& session;
    const ConnectionWatch& connection;
    UserDialogs& dialogs;
    QWidget* window;
    SharedState& state;
    Clock& clock;
    TrendPlot& plot;
  };

  MonitorCommands(const Services& services, MonitorCommandsHost& form);

  // Shows the monitor pages, polls the first and starts the timer.
  void Start();
  // The timer goes quiet: nothing is polled until the monitor is started again. A sample not yet
  // drawn is drawn now.
  void Stop();
  // The timer's tick: polls the shown page, unless the monitor has ended or a job runs.
  void Timer1Timer();
  // The timer of the poll, under its designer name.
  QTimer* Timer1() { return &timer_; }
  // Writes every sample of the run to a CSV file the user chooses.
  void ExportCsv();
  // Writes the plot as it is on screen to a PNG file the user chooses.
  void SaveImage();
  // On, each poll is followed by the next as soon as it ended, instead of at the next tick; the
  // timer's ticks go on and find the drive busy, or restart the chain after a skipped poll.
  void SetFastSampling(bool on) { fastSampling_ = on; }
  bool FastSampling() const { return fastSampling_; }

  // The window speaks another language: the tabs, and the grid's names and units, show it at
  // once while the monitor is on screen, without a poll.
  void LanguageChanged();

  // Every sample of the run.
  const SampleLog& Log() const { return log_; }
  // The draw timer's expiry: draws what came since the last drawing once a period has passed
  // since it, or waits the rest of the period.
  void DrawPending();

 private:
  void SetMonitorTabs();
  // Polls a monitor page, then shows it, records and plots the sample and reports an item it
  // could not read; `then` runs after a poll that got through.
  void PollMonitorPage(int page, std::function<void()> then);
  void ReportUnreadableOnce(const std::vector<std::string>& unreadable);
  // With fast sampling, polls again once the window has shown this poll's results.
  void PollAgainIfFast();
  bool DrawIsDue();
  // Shows the latest poll in the grid and every sample since the last drawing on the plot;
  // returns the item texts the grid could not read.
  std::vector<std::string> DrawNow();
  // The plot takes the samples not drawn yet; the grid is left as it is.
  void PlotPending();
  void DropPending();

  Services services_;
  MonitorCommandsHost& form_;
  QTimer timer_;
  // Brings the grid and the plot up to date when fast sampling left samples undrawn.
  QTimer drawTimer_;
  SampleLog log_;
  // What came since the grid and the plot were last drawn.
  std::optional<MonitorPoll> pendingPoll_;
  // The poll the grid shows, drawn again in the new language after a switch.
  std::optional<MonitorPoll> shownPoll_;
  std::vector<MonitorSample> pendingSamples_;
  std::optional<Clock::TimePoint> lastDraw_;
  Clock::TimePoint start_{};
  // An item the monitor cannot read is reported once per run, not on every tick.
  bool unreadableReported_ = false;
  bool fastSampling_ = false;
};

}  // namespace qalt
