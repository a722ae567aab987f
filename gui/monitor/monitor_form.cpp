/*
 * Runs the online monitor of the main window and exports its samples as CSV. Online_MonitorClick
 * resets the run and makes the first poll, whose success starts Timer1; each tick then polls the
 * page of the selected tab. The drive is read in a session job, and its completion fills the grid,
 * the log and the plot. Changed state flags or a failed poll stop the timer.
 */
#include <QSaveFile>
#include <sstream>
#include <stdexcept>

#include "gui/app/main_form.h"
#include "gui/catalogue/pm_data_form.h"
#include "monitor/monitor_pages.h"
#include "gui/monitor/trend_plot.h"
#include "values/conversion_error.h"
#include "editing/sheet_refresh.h"

namespace qalt {
namespace {

// At most five polls a second. Ticks that find the session busy are dropped, so samples can lie
// further apart; their times therefore come from the clock, not from counting ticks.
constexpr int kMonitorPeriodMs = 200;

}  // namespace

void TMainForm::SetMonitorTabs() {
  QStringList captions;
  for (const MonitorPageItems& page : kMonitorPages) {
    captions << QString::fromLatin1(page.caption.data(), qsizetype(page.caption.size()));
  }
  ParaTabControl->SetTabs(captions);
}

void TMainForm::Online_MonitorClick() {
  context_.State.EnterMonitorMode();
  SetMonitorTabs();
  ParaTabControl->SetTabIndex(0);
  MonitorLog.Clear();
  monitorStart_ = context_.clock.Now();
  monitorUnreadableReported_ = false;
  Plot->ShowPage(0);
  grdPnxxxSheet->SetEditing(false);  // monitor pages show the drive's quantities, never entries
  // The plot, the tabs and the timer wait for the first answer: if this poll fails, none of the
  // three steps runs.
  PollMonitorPage(0, [this] {
    Plot->setVisible(true);
    ParaTabControl->setVisible(true);
    Timer1->setInterval(kMonitorPeriodMs);
    Timer1->start();
  });
}

void TMainForm::Timer1Timer() {
  const SharedState& state = context_.State;
  // A change of any of these flags ends the monitor at the next tick.
  if (state.ParameterMode != 0 || state.MonitorMode != 1 || state.ReadInProgress != 0) {
    Timer1->stop();
    return;
  }
  // Another job is talking to the drive: this tick is skipped, not queued behind it.
  if (session_->Busy()) return;
  PollMonitorPage(ParaTabControl->TabIndex(), nullptr);
}

// `page` is captured by value, so the grid and the sample belong to the page that was polled even
// if the user changes tabs meanwhile. `then` is null on a tick.
void TMainForm::PollMonitorPage(int page, std::function<void()> then) {
  session_->StartOnStore(
      "Polling the monitor",
      [page](SessionLink& drive, ValueStore& store) {
        drive.flags.EnterMonitorMode();
        RefreshMonitorPage(drive.link, store, page);
      },
      Reported([this, page, then = std::move(then)](std::exception_ptr error) {
        if (error) {
          // A drive that stops answering, or a port that went away, ends the monitor: one report.
          Timer1->stop();
          // Leaves before anything is filled in, so a failed poll adds no sample.
          std::rethrow_exception(error);
        }
        const std::vector<std::string> unreadable = PmDataForm->FillMonitorSheet(page);
        shownSheet_ = kNoSheet;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            context_.clock.Now() - monitorStart_);
        MonitorSample sample = TakeSample(page, elapsed.count(), context_.Values);
        MonitorLog.Add(sample);
        // The sample is already in the log, so after a page change Rebuild finds it there; adding
        // it as well would plot it twice.
        if (Plot->Page() != page) {
          Plot->ShowPage(page);
          Plot->Rebuild(MonitorLog);
        } else {
          Plot->AddSample(sample);
        }
        if (then) then();
        ReportUnreadableOnce(unreadable);
      }));
}

void TMainForm::ReportUnreadableOnce(const std::vector<std::string>& unreadable) {
  if (unreadable.empty() || monitorUnreadableReported_) return;
  // Set before the box is shown, so that a tick arriving while it is open cannot raise a second
  // one.
  monitorUnreadableReported_ = true;
  dialogs_.ShowError(this, ConversionError(unreadable.front()).what());
}

void TMainForm::ExportCsvClick() {
  if (MonitorLog.Samples().empty()) {
    dialogs_.ShowMessage(this, "No monitor samples to export yet.");
    return;
  }
  QString path = dialogs_.ChooseFileToSave(this, {"CSV files (*.csv)", "*.csv"});
  if (path.isEmpty()) return;
  if (!path.endsWith(".csv", Qt::CaseInsensitive)) path += ".csv";
  std::ostringstream csv;
  MonitorLog.WriteCsv(csv);
  // QSaveFile writes to a temporary file that replaces the target only on commit, so a failed
  // export leaves an existing file as it was.
  QSaveFile file(path);
  const std::string text = csv.str();
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
    throw std::runtime_error("Cannot write " + path.toStdString() + ": " +
                             file.errorString().toStdString());
  }
}

}  // namespace qalt
