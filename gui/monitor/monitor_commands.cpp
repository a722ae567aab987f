// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/monitor/monitor_commands.h"

#include <QBuffer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <utility>

#include "core/core_message.h"
#include "core/shared_state.h"
#include "core/translatable.h"
#include "gui/connection/connection_watch.h"
#include "gui/monitor/trend_plot.h"
#include "gui/sheets/sheet_tab_bar.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/user_dialogs.h"
#include "gui/widgets/whole_file.h"
#include "monitor/monitor_pages.h"
#include "monitor/monitor_poll.h"
#include "serial/drive_session.h"
#include "values/conversion_error.h"

namespace qalt {
namespace {

constexpr int kMonitorPeriodMs = 200;
// The grid and the plot are drawn no more often than the monitor's period.
constexpr std::chrono::milliseconds kShortestDrawInterval{kMonitorPeriodMs};

}  // namespace

MonitorCommands::MonitorCommands(const Services& services, MonitorCommandsHost& form)
    : services_(services), form_(form) {
  timer_.setObjectName("Timer1");
  timer_.setInterval(kMonitorPeriodMs);
  timer_.setTimerType(Qt::PreciseTimer);  // the monitor's period, not 5 % either side of it
  QObject::connect(&timer_, &QTimer::timeout, services_.window,
                   Guarded(services_.dialogs, services_.window, [this] { Timer1Timer(); }));
  drawTimer_.setObjectName("MonitorDrawTimer");
  drawTimer_.setParent(services_.window);  // found by name; destroyed with this object
  drawTimer_.setSingleShot(true);
  drawTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&drawTimer_, &QTimer::timeout, services_.window,
                   Guarded(services_.dialogs, services_.window, [this] { DrawPending(); }));
  // A plot paused between two drawings shows the samples that came before the pause.
  // A resumed plot catches up with the samples taken while it was paused.
  QObject::connect(&services_.plot, &TrendPlot::PausedChanged, services_.window,
                   [this](bool paused) {
                     if (!paused || !pendingSamples_.empty()) services_.plot.Rebuild(log_);
                     pendingSamples_.clear();
                   });
}

void MonitorCommands::SetMonitorTabs() {
  QStringList captions;
  for (const MonitorPageItems& page : kMonitorPages) {
    captions << CoreText(page.caption);
  }
  form_.Tabs().ShowCaptions(captions);
}

void MonitorCommands::LanguageChanged() {
  const SharedState& state = services_.state;
  if (state.ParameterMode != 0 || state.MonitorMode != 1) return;
  const int page = form_.Tabs().SelectedTab();
  SetMonitorTabs();
  form_.Tabs().SelectTab(page);
  if (shownPoll_) form_.ShowMonitorPage(*shownPoll_);
}

void MonitorCommands::Start() {
  services_.state.EnterMonitorMode();
  SetMonitorTabs();
  form_.Tabs().SelectTab(0);
  DropPending();
  shownPoll_.reset();
  log_.Clear();
  start_ = services_.clock.Now();
  unreadableReported_ = false;
  services_.plot.ShowPage(0);
  form_.SetGridEditing(false);  // monitor pages show the drive's quantities, never entries
  PollMonitorPage(0, [this] {
    services_.plot.setVisible(true);
    form_.Tabs().SetShown(true);
    timer_.start();
  });
}

void MonitorCommands::Timer1Timer() {
  const SharedState& state = services_.state;
  if (state.ParameterMode != 0 || state.MonitorMode != 1) {
    timer_.stop();
    return;
  }
  // Another job is talking to the drive, or the connection is being won back: this tick is
  // skipped, not queued behind it. The monitor goes on when the drive answers again.
  if (services_.session.Busy() || !services_.connection.IsOpen()) return;
  PollMonitorPage(form_.Tabs().SelectedTab(), nullptr);
}

void MonitorCommands::PollMonitorPage(int page, std::function<void()> then) {
  auto poll = std::make_shared<MonitorPoll>();
  services_.session.StartOnStore(
      kMonitorPollJob,
      [page, poll](DriveAccess& drive, ValueStore& store) {
        drive.flags.EnterMonitorMode();
        *poll = qalt::PollMonitorPage(drive.link, page);
        StoreMonitorPoll(*poll, store);
      },
      Reported(services_.dialogs, services_.window,
               [this, page, poll, then = std::move(then)](std::exception_ptr error) {
                 if (error) {
                   // A tick that finds the port gone or the drive silent leaves the monitor
                   // running: the status bar says the program is reconnecting, and the plot shows
                   // the gap.
                   const bool tick = !then;
                   if (tick && services_.connection.State() == ConnectionWatch::Link::Lost) return;
                   timer_.stop();
                   std::rethrow_exception(error);
                 }
                 const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                     services_.clock.Now() - start_);
                 MonitorSample sample = TakeSample(*poll, elapsed.count());
                 log_.Add(sample);
                 pendingSamples_.push_back(std::move(sample));
                 pendingPoll_ = std::move(*poll);
                 // At the tick every sample is drawn as it comes, and so is the first of a run.
                 std::vector<std::string> unreadable;
                 if (then || !fastSampling_ || DrawIsDue()) {
                   unreadable = DrawNow();
                 } else if (!drawTimer_.isActive()) {
                   DrawPending();
                 }
                 if (then) then();
                 PollAgainIfFast();
                 ReportUnreadableOnce(unreadable);
               }));
}

void MonitorCommands::Stop() {
  timer_.stop();
  if (pendingPoll_) DrawNow();
}

bool MonitorCommands::DrawIsDue() {
  return !lastDraw_ || services_.clock.Now() - *lastDraw_ >= kShortestDrawInterval;
}

void MonitorCommands::DrawPending() {
  if (!pendingPoll_) return;
  if (!DrawIsDue()) {
    const auto rest = std::chrono::ceil<std::chrono::milliseconds>(
        kShortestDrawInterval - (services_.clock.Now() - *lastDraw_));
    drawTimer_.start(std::max(1, int(rest.count())));
    return;
  }
  const SharedState& state = services_.state;
  if (state.ParameterMode != 0 || state.MonitorMode != 1) {
    // A command has taken the grid over since the sample came: only the plot still shows the run.
    PlotPending();
    DropPending();
    return;
  }
  ReportUnreadableOnce(DrawNow());
}

std::vector<std::string> MonitorCommands::DrawNow() {
  drawTimer_.stop();
  std::vector<std::string> unreadable = form_.ShowMonitorPage(*pendingPoll_);
  PlotPending();
  shownPoll_ = std::move(pendingPoll_);
  DropPending();
  lastDraw_ = services_.clock.Now();
  return unreadable;
}

void MonitorCommands::PlotPending() {
  if (!pendingPoll_) return;
  TrendPlot& plot = services_.plot;
  if (plot.Page() != pendingPoll_->page) {
    plot.ShowPage(pendingPoll_->page, log_);
  } else {
    plot.AddSamples(pendingSamples_);
  }
}

void MonitorCommands::DropPending() {
  drawTimer_.stop();
  pendingPoll_.reset();
  pendingSamples_.clear();
}

void MonitorCommands::PollAgainIfFast() {
  if (!fastSampling_) return;
  // Through the event loop: the window draws and takes the user's input between two polls, and
  // a command the user chose while this poll ran goes first.
  QTimer::singleShot(0, services_.window, [this] {
    // Turned off meanwhile, the chain ends here and the tick takes over.
    services_.session.WhenIdle("monitor poll", Guarded(services_.dialogs, services_.window, [this] {
                                 if (fastSampling_) Timer1Timer();
                               }));
  });
}

void MonitorCommands::SaveImage() {
  if (log_.Samples().empty()) {
    services_.dialogs.ShowMessage(services_.window, tr("No monitor samples to plot yet."));
    return;
  }
  QString path =
      services_.dialogs.ChooseFileToSave(services_.window, {tr("PNG images (*.png)"), "*.png"});
  if (path.isEmpty()) return;
  if (!path.endsWith(".png", Qt::CaseInsensitive)) path += ".png";
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!services_.plot.Image().save(&buffer, "PNG")) {
    throw CoreError(
        FormatMessage(QALT_TRANSLATABLE("CoreText", "Cannot write \"%1\": %2"),
                      {path.toStdString(), tr("the picture cannot be made").toStdString()}));
  }
  WriteWholeFile(path, std::string_view(png.constData(), std::size_t(png.size())));
}

void MonitorCommands::ReportUnreadableOnce(const std::vector<std::string>& unreadable) {
  if (unreadable.empty() || unreadableReported_) return;
  unreadableReported_ = true;
  services_.dialogs.ShowError(services_.window, CoreText(ConversionError(unreadable.front())));
}

void MonitorCommands::ExportCsv() {
  if (log_.Samples().empty()) {
    services_.dialogs.ShowMessage(services_.window, tr("No monitor samples to export yet."));
    return;
  }
  QString path =
      services_.dialogs.ChooseFileToSave(services_.window, {tr("CSV files (*.csv)"), "*.csv"});
  if (path.isEmpty()) return;
  if (!path.endsWith(".csv", Qt::CaseInsensitive)) path += ".csv";
  std::ostringstream csv;
  log_.WriteCsv(csv);
  WriteWholeFile(path, csv.str());
}

}  // namespace qalt
