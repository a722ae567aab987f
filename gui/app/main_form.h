// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "context/app_context.h"
#include "gui/app/command_gate.h"
#include "gui/app/command_runner.h"
#include "gui/app/preferences.h"
#include "gui/app/status_panels.h"
#include "gui/app/window_translators.h"
#include "gui/connection/comm_form.h"
#include "gui/connection/connection_lifecycle.h"
#include "gui/connection/connection_watch.h"
#include "gui/editing/find_commands.h"
#include "gui/editing/grid_editing.h"
#include "gui/editing/parameter_commands.h"
#include "gui/history/history_commands.h"
#include "gui/monitor/monitor_commands.h"
#include "gui/parameter_files/compare_commands.h"
#include "gui/parameter_files/file_commands.h"
#include "gui/report/report_commands.h"
#include "gui/sheets/sheet_tab_bar.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/status_message.h"
#include "gui/widgets/string_grid.h"
#include "gui/widgets/tab_control.h"
#include "gui/widgets/user_dialogs.h"
#include "monitor/sample_log.h"
#include "serial/drive_session.h"

namespace qalt {

class TPmDataForm;
class TSavePmForm;
class TOpenPmForm;
class TReadpmForm;
class TFileEditForm;
class TrendPlot;
class HistoryDock;
class WriteHistory;

// The main window: the menu, the tab control with its grid and the status bar. It is created
// hidden and shown, maximised, once the Connect dialog has reached a drive. Every exchange with
// the drive runs as a job of its drive session; the handlers here start jobs and show their
// results, and never wait on the line. The commands themselves live in ParameterCommands,
// FileCommands, MonitorCommands, HistoryCommands, CompareCommands, ReportCommands and
// FindCommands, each given the few services it uses (the session, the dialogs, the flags...)
// and seeing the window only through its own host interface. The connection's course is
// ConnectionLifecycle's, the rule of when a command runs CommandGate's.
class TMainForm final : public QMainWindow,
                        public GridEditingHost,
                        public CommFormHost,
                        public ParameterCommandsHost,
                        public FileCommandsHost,
                        public MonitorCommandsHost,
                        public HistoryCommandsHost,
                        public CompareCommandsHost,
                        public ReportCommandsHost,
                        public FindCommandsHost {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "QALT/B";
  // The parameter files' filter of Open and Save; its label is shown in the window's language.
  static constexpr const char* kFileFilter = QT_TR_NOOP("Text Documents (*.qalt)|*.qalt");

  // Jobs run on a thread of their own; tests on a manual clock run them in the caller.
  TMainForm(AppContext& context, UserDialogs& dialogs,
            DriveSession::Execution execution = DriveSession::Execution::OwnThread);
  ~TMainForm() override;

  // A menu item by its object name ("Save2", "Setup_Parameters"); throws when there is none, so
  // a misspelt name fails loudly rather than acting on nothing.
  QAction* Action(const char* name) const;
  // View > Language: the sheet texts in English (0) or Chinese (1), at once and from now on.
  void SetWindowLanguage(std::int32_t language);
  // The monitor's timer and its tick (MonitorCommands owns both).
  QTimer* Timer1() const { return monitorCommands_->Timer1(); }
  void Timer1Timer() { monitorCommands_->Timer1Timer(); }

  // What the status bar says: the port, the word on the last write-back (the parameter the
  // drive did not accept), and a note at its right end that clears itself after a few seconds.
  QString StatusText() const { return status_->PortText(); }
  QString WriteStatus() const { return status_->WriteStatus(); }
  QString Note() const { return status_->Note(); }
  // Whether the window has been closed: the program is ending.
  bool IsClosed() const override { return closed_; }

  // The tabs of the drive model's sheets.
  void ApplyTabLayout() { sheetTabs_->ShowSheetsOfModel(); }
  // The sheet behind the selected tab; kNoSheet when none is selected.
  std::uint16_t SheetOfTab() const { return sheetTabs_->SheetOfTab(); }
  // The sheet whose rows the grid shows; kNoSheet while it shows a monitor page or nothing. It
  // differs from SheetOfTab only while a tab change is being read.
  std::uint16_t ShownSheet() const override { return shownSheet_; }
  // Draws the grid anew with a whole sheet, after dropping an open entry, and marks the values
  // the drive has not accepted yet. A value the drive sent that is no number shows as it came,
  // marked, and the error box names it.
  void ShowSheet(std::uint16_t sheet) override;

  // Whether a job of the drive session is running.
  bool DriveBusy() const { return session_->Busy(); }
  DriveSession& Session() { return *session_; }
  // The connection to the drive, which reconnects by itself when the port comes back.
  ConnectionWatch& Connection() const { return lifecycle_->Watch(); }
  // The writes of this connection: the journal, restart marks, undo.
  WriteHistory& History() const override { return *history_; }
  HistoryDock* HistoryPanel() const { return historyDock_; }
  // The status bar's count of changes that wait for a restart; it opens their list.
  QPushButton* RestartCount() const { return status_->RestartCount(); }

  // Components, under their designer names.
  TMSComm& MSComm1() const { return context_.MSComm1; }
  TabControl* ParaTabControl() const { return parts_.ParaTabControl; }
  StringGrid* grdPnxxxSheet() const { return parts_.grdPnxxxSheet; }
  QStatusBar* StatusBar1() const { return parts_.StatusBar1; }

  // The other windows, created with the main window and kept for the whole run.
  TCommForm* CommForm() const { return parts_.CommForm.get(); }
  TPmDataForm* PmDataForm() const { return parts_.PmDataForm.get(); }
  TSavePmForm* SavePmForm() const override { return parts_.SavePmForm.get(); }
  TOpenPmForm* OpenPmForm() const override { return parts_.OpenPmForm.get(); }
  TReadpmForm* ReadpmForm() const { return parts_.ReadpmForm.get(); }

  // Which grid cells may be edited, and what an entry does.
  GridEditing* Editing() const override { return parts_.Editing.get(); }
  // The compare window and its commands; the find field.
  CompareCommands* Comparing() const { return compareCommands_.get(); }
  // The window of a parameter file edited without a drive (File > Edit File...).
  TFileEditForm* FileEditForm() const { return fileEditForm_.get(); }
  FindCommands* Finding() const override { return findCommands_.get(); }
  // File > Report... and its window.
  ReportCommands* Reporting() const { return reportCommands_.get(); }

  // The live plot under the grid while the monitor runs, and every sample of the run.
  TrendPlot* Plot() const { return parts_.Plot; }
  const SampleLog& MonitorLog() const { return monitorCommands_->Log(); }

 signals:
  // The main window was closed: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Components {
    TabControl* ParaTabControl = nullptr;
    StringGrid* grdPnxxxSheet = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    std::unique_ptr<TCommForm> CommForm;
    std::unique_ptr<TPmDataForm> PmDataForm;
    std::unique_ptr<TSavePmForm> SavePmForm;
    std::unique_ptr<TOpenPmForm> OpenPmForm;
    std::unique_ptr<TReadpmForm> ReadpmForm;
    std::unique_ptr<GridEditing> Editing;
    TrendPlot* Plot = nullptr;
  };

  // What the host interfaces of the editing, the Connect dialog and the commands ask for.
  StringGrid& Grid() override { return *parts_.grdPnxxxSheet; }
  ValueStore& Values() override { return context_.Values; }
  SheetTabBar& Tabs() override { return *sheetTabs_; }
  void SetGridEditing(bool on) override { grdPnxxxSheet()->SetEditing(on); }
  void FocusGrid() override { grdPnxxxSheet()->setFocus(); }
  void SelectValueCell(int row) override;
  void ShowReadingWindow(bool shown) override;
  void SayInStatusBar(WindowText message, int timeoutMs) override;
  FileFilter OpenDialog1() const override { return FileFilter::Parse(tr(kFileFilter)); }
  FileFilter SaveDialog1() const override { return FileFilter::Parse(tr(kFileFilter)); }
  bool BackupBeforeOpen() const override { return Action("BackupBeforeOpen1")->isChecked(); }
  void AddFindBar(QToolBar* bar) override { addToolBar(Qt::BottomToolBarArea, bar); }
  void SetStatusText(const QString& text) override { status_->SetPortText(text); }
  void SetWriteStatus(const QString& text) override { status_->SetWriteStatus(text); }
  bool AwaitsRestart(std::uint16_t number) const override;
  // A note at the status bar's right end that clears itself after a few seconds.
  void ShowNote(const QString& text) { status_->ShowNote(text); }
  // Draws the grid anew with a monitor page, after dropping an open entry; returns the item
  // texts it could not read.
  std::vector<std::string> ShowMonitorPage(const MonitorPoll& poll) override;
  // Puts the tab bar back on the sheet the grid shows, after a read of another one failed.
  void SelectTabOfShownSheet() { sheetTabs_->SelectSheet(shownSheet_); }
  void StopMonitor() override;
  // Says in the status bar why a command that needs the drive was not started.
  void RefuseWhileDisconnected(const WindowText& command) override {
    runner_->RefuseWhileDisconnected(command);
  }
  void RunDriveCommand(const QString& key, const WindowText& caption,
                       const std::function<void()>& command) override;
  void EnableOnlineMonitor() override { Action("Online_Monitor")->setEnabled(true); }
  void ShowMainWindow() override {
    if (!closed_) showMaximized();
  }
  bool MainWindowVisible() const override { return isVisible(); }
  void CloseMainWindow() override { close(); }
  void EditFileWithoutDrive() override;
  QString PortToPreselect() const override;
  QStringList RememberedNetworkPorts() const override { return preferences_.NetworkPorts(); }
  PortChoice ConnectedPort() const override { return lifecycle_->ConnectedPort(); }
  DriveIdentity ConnectedIdentity() const override { return lifecycle_->ConnectedIdentity(); }
  void ConnectionMade(const PortChoice& port, const QString& openText,
                      const DriveIdentity& identity) override;
  // A job began another connection: nothing derived from the drive before (undo, the history
  // list, restart marks, a comparison) is carried over to the drive that answers now.
  void OnConnectionBegan();
  // The lost connection is back, maybe with another drive: the status bar says so, the tabs
  // follow its model, and the sheet on screen is read again.
  void OnReconnected(const DriveIdentity& identity, bool otherDrive);

  // One entry of the menu table: a menu, a menu item or a separator.
  struct MenuEntry;
  // The menus and their items in the order they show, with what each does and needs.
  static std::vector<MenuEntry> MenuTable();
  void CreateMenu();
  // The menus' captions in the language of the window.
  void RetranslateMenu();
  void CreateComponents();
  void FormCreate();
  // Runs a command as `needs` says (CommandRunner).
  void RunCommand(const QString& key, const WindowText& caption, CommandGate::Needs needs,
                  const std::function<void()>& command);
  // The menu items' commands, under their designer names.
  void Exit1Click() { close(); }
  void About1Click();
  // Edit > Undo and Redo, Parameter > Drive restarted (HistoryCommands).
  void Undo1Click() { historyCommands_->Undo(); }
  void Redo1Click() { historyCommands_->Redo(); }
  void DriveRestarted1Click() { historyCommands_->DriveRestarted(); }
  // File > Connect... and File > Disconnect: another port at any time, or none.
  void Connect1Click();
  void Disconnect1Click();
  // Parameter > Settings (ParameterCommands).
  void Setup_ParametersClick() { parameterCommands_->ReadParameterSettings(); }
  void ReadSheetAgainClick() { parameterCommands_->ReadSheetAgain(); }
  // File > Save and File > Open (FileCommands).
  void Save2Click() { fileCommands_->Save(); }
  void Open2Click() { fileCommands_->Open(); }
  // File > Compare with File... (CompareCommands) and Parameter > Find... (FindCommands).
  void CompareWithFileClick() { compareCommands_->Compare(); }
  // File > Edit File... and File > Compare Files...: parameter files without a drive.
  void EditFileClick();
  void CompareFilesClick() { compareCommands_->CompareFiles(); }
  void CreateFileEditForm();
  void FindParameterClick() { findCommands_->Open(); }
  // File > Report... (ReportCommands).
  void Report1Click() { reportCommands_->Report(); }
  void EnglishClick() { SetWindowLanguage(0); }
  void ChineseClick() { SetWindowLanguage(1); }
  // Monitor > Online Monitor, Monitor > Export CSV and Plot > Save image (MonitorCommands).
  void Online_MonitorClick() { monitorCommands_->Start(); }
  void ExportCsvClick() { monitorCommands_->ExportCsv(); }
  void SaveImageClick() { monitorCommands_->SaveImage(); }
  // The checkable items that keep a setting.
  void BackupBeforeOpen1Toggled(bool on) { preferences_.SetBackupBeforeOpen(on); }
  void FastSamplingToggled(bool on) { monitorCommands_->SetFastSampling(on); }
  void ConnectGridEvents();
  void CreateHistory();
  // The restart marks of the sheet on screen and their count in the status bar.
  void ShowRestartMarks();

  AppContext& context_;
  UserDialogs& dialogs_;
  Components parts_;
  std::unique_ptr<StatusPanels> status_;
  std::unique_ptr<SheetTabBar> sheetTabs_;
  std::unique_ptr<CommandRunner> runner_;
  std::unique_ptr<ParameterCommands> parameterCommands_;
  std::unique_ptr<FileCommands> fileCommands_;
  std::unique_ptr<MonitorCommands> monitorCommands_;
  std::unique_ptr<HistoryCommands> historyCommands_;
  std::unique_ptr<CompareCommands> compareCommands_;
  std::unique_ptr<ReportCommands> reportCommands_;
  std::unique_ptr<FindCommands> findCommands_;
  std::unique_ptr<TFileEditForm> fileEditForm_;
  std::unique_ptr<DriveSession> session_;
  Preferences preferences_;
  WindowTranslators translators_;
  std::unique_ptr<ConnectionLifecycle> lifecycle_;
  std::unique_ptr<WriteHistory> history_;
  HistoryDock* historyDock_ = nullptr;
  bool closed_ = false;
  // The sheet the grid shows, so that a tab change queued behind a job reads only when it must.
  std::uint16_t shownSheet_ = kNoSheet;
};

}  // namespace qalt
