#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <cstdint>
#include <exception>
#include <memory>

#include "app/app_context.h"
#include "gui/app/error_report.h"
#include "gui/app/string_grid.h"
#include "gui/app/tab_control.h"
#include "gui/app/user_dialogs.h"
#include "monitor/sample_log.h"
#include "serial/drive_session.h"

namespace qalt {

class TCommForm;
class TPmDataForm;
class TSavePmForm;
class TOpenPmForm;
class TReadpmForm;
class GridEditing;
class TrendPlot;
class ProgressForm;

// The main window: the menu, the tab control with its grid, the status bar and the timer. It
// is created hidden and shown, maximised, once the Connect dialog has reached a drive. Every
// exchange with the drive runs as a job of its drive session; the handlers here start jobs and
// show their results, and never wait on the line.
class TMainForm final : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "QALT/B";
  static constexpr const char* kFileFilter = "Text Documents (*.qalt)|*.qalt";

  // Jobs run on a thread of their own; tests on a manual clock run them in the caller.
  TMainForm(AppContext& context, UserDialogs& dialogs,
            DriveSession::Execution execution = DriveSession::Execution::OwnThread);
  ~TMainForm() override;

  AppContext& Context() { return context_; }
  UserDialogs& Dialogs() { return dialogs_; }
  DriveSession& Session() { return *session_; }

  // A job's `done` that shows whatever the job or the handler threw in the error box.
  template <typename Handler>
  DriveSession::Done Reported(Handler handler) {
    return [this, handler = std::move(handler)](std::exception_ptr error) {
      RunReportingErrors(dialogs_, this, [&] { handler(error); });
    };
  }

  // Whether the window has been closed: the program is ending.
  bool IsClosed() const { return closed_; }

  QString StatusText() const { return statusPanel_->text(); }
  void SetStatusText(const QString& text) { statusPanel_->setText(text); }
  // The status bar's word on the last write-back: the parameter the drive did not accept.
  QString WriteStatus() const { return writeStatus_->text(); }
  void SetWriteStatus(const QString& text) { writeStatus_->setText(text); }

  void Exit1Click();
  void About1Click();
  void Setup_ParametersClick();
  void ParaTabControlChange();
  // File > Save and File > Open (commands/file_commands_form.cpp).
  void Save2Click();
  void Open2Click();
  // Monitor > Online Monitor, its timer, and Monitor > Export CSV (monitor/monitor_form.cpp).
  void Online_MonitorClick();
  void Timer1Timer();
  void SetMonitorTabs();
  void ExportCsvClick();

  // The tabs of the drive model's sheets.
  void ApplyTabLayout();
  // The sheet behind the selected tab; kNoSheet when none is selected.
  std::uint16_t SheetOfTab() const;
  // The sheet whose rows the grid shows; kNoSheet while it shows a monitor page or nothing. It
  // differs from SheetOfTab only while a tab change is being read.
  std::uint16_t ShownSheet() const { return shownSheet_; }

  // Whether a job of the drive session is running.
  bool DriveBusy() const { return session_->Busy(); }

  // Components, under their designer names.
  TMSComm& MSComm1;
  TabControl* ParaTabControl;
  StringGrid* grdPnxxxSheet;
  QStatusBar* StatusBar1;
  QTimer* Timer1;
  const FileFilter OpenDialog1;
  const FileFilter SaveDialog1;

  QMenu* File;
  QAction* Open2;
  QAction* Save2;
  QAction* N1;
  QAction* Exit1;
  QMenu* Parameters;
  QAction* Setup_Parameters;
  QMenu* Monitor;
  QAction* Online_Monitor;
  QAction* ExportCsv;
  QMenu* Help;
  QAction* About1;

  // The other windows, created with the main window and kept for the whole run.
  std::unique_ptr<TCommForm> CommForm;
  std::unique_ptr<TPmDataForm> PmDataForm;
  std::unique_ptr<TSavePmForm> SavePmForm;
  std::unique_ptr<TOpenPmForm> OpenPmForm;
  std::unique_ptr<TReadpmForm> ReadpmForm;

  // Which grid cells may be edited, and what an entry does.
  std::unique_ptr<GridEditing> Editing;

  // The live plot under the grid while the monitor runs, and every sample of the run.
  TrendPlot* Plot;
  SampleLog MonitorLog;

 signals:
  // The main window was closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenu();
  void CreateComponents();
  void FormCreate();
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption);
  // Connects a menu item to a command that talks to the drive: held off while another one runs.
  void ConnectDriveCommand(QAction* item, void (TMainForm::*command)());
  // Says in the status bar why a command was not started.
  void RefuseWhileBusy(const QString& command);
  void OnTabChanged();
  // Shows a progress window for a job and moves its bar with the job's progress; Cancel stops it.
  void ShowProgress(ProgressForm& form);
  void HideProgress();
  void ConnectGridEvents();
  // Fills the grid with a sheet and marks the values the drive has not accepted yet.
  void ShowSheet(std::uint16_t sheet);
  // Puts the tab bar back on the sheet the grid shows, after a read of another one failed.
  void SelectTabOfShownSheet();
  // Polls a monitor page, then shows it, records and plots the sample and reports an item it
  // could not read; `then` runs after a poll that got through.
  void PollMonitorPage(int page, std::function<void()> then);
  void ReportUnreadableOnce(const std::vector<std::string>& unreadable);

  AppContext& context_;
  UserDialogs& dialogs_;
  std::unique_ptr<DriveSession> session_;
  QLabel* statusPanel_;
  QLabel* writeStatus_;
  bool closed_ = false;
  // The sheet the grid shows, so that a tab change queued behind a job reads only when it must.
  std::uint16_t shownSheet_ = kNoSheet;
  // The progress window of the running Save or Open.
  ProgressForm* progress_ = nullptr;
  Clock::TimePoint monitorStart_{};
  // An item the monitor cannot read is reported once per run, not on every tick.
  bool monitorUnreadableReported_ = false;
};

}  // namespace qalt
