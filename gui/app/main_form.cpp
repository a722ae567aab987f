// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMenuBar>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "catalogue/sheet_fill.h"
#include "core/version.h"
#include "gui/app/window_translators.h"
#include "gui/editing/find_commands.h"
#include "gui/editing/parameter_commands.h"
#include "gui/editing/read_pm_form.h"
#include "gui/history/history_commands.h"
#include "gui/history/history_dock.h"
#include "gui/history/write_history.h"
#include "gui/monitor/monitor_commands.h"
#include "gui/monitor/sheet_plot_splitter.h"
#include "gui/monitor/trend_plot.h"
#include "gui/parameter_files/compare_commands.h"
#include "gui/parameter_files/compare_form.h"
#include "gui/parameter_files/file_commands.h"
#include "gui/parameter_files/file_edit_form.h"
#include "gui/parameter_files/progress_form.h"
#include "gui/sheets/pm_data_form.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/error_report.h"
#include "monitor/monitor_page_fill.h"
#include "storage/app_data.h"

namespace qalt {
namespace {

// Builds the main window, wires its widgets to the command objects, and keeps the grid, tabs and
// status bar in step with the drive connection. Construction goes from language and menu to
// widgets, then to the command objects that the signal handlers call. Commands pass through the
// runner to the drive session, and connection changes come back as signals that clear or reread
// what is on screen. The handlers share shownSheet_, which has to name the sheet the grid really
// shows, or kNoSheet, because redraws, rereads and marks are decided by it. Closing first settles
// the open parameter file, then stops the monitor and the session, and announces the end last.
QFont MainWindowFont() {
  QFont font;
  // The look the program was designed with where the system has it, a close sans-serif
  // elsewhere; the CJK family keeps the Chinese sheet texts readable.
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "Noto Sans CJK TC"});
  font.setStyleHint(QFont::SansSerif);
  // A character cell 16 pixels high, ascent and descent together, whichever family is found:
  // the grid's column widths were laid out for that size.
  for (int size = 16; size > 8; --size) {
    // Tries 16, 15 and so on down to 9 and keeps the first size that fits. A family 18 high at 16
    // pixels and 16 high at 14 stops at 14 if 15 is still too tall. When no size fits, the font
    // stays at 9.
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= 16) break;
  }
  return font;
}

}  // namespace

// Members are initialised in the order the class declares them, not in the order written here.
// lifecycle_ is built on *session_, so session_ must stay declared before it.
TMainForm::TMainForm(AppContext& context, UserDialogs& dialogs, DriveSession::Execution execution)
    : QMainWindow(nullptr),
      context_(context),
      dialogs_(dialogs),
      session_(std::make_unique<DriveSession>(context, execution)),
      lifecycle_(std::make_unique<ConnectionLifecycle>(*session_, context.State)),
      history_(std::make_unique<WriteHistory>(context.History, JournalPath().toStdString())) {
  setObjectName("MainForm");
  setWindowTitle(kCaption);
  // The language the user last chose, else the system's; every window is made in it.
  context_.State.DisplayLanguage = preferences_.WindowLanguage(LanguageOfLocale(QLocale()));
  translators_.Install(context_.State.DisplayLanguage);
  setFont(MainWindowFont());
  resize(1024, 720);  // the size it returns to when the user un-maximises it
  // The window background takes the button colour, so the bare areas of the form match its
  // buttons.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  // These three depend on their order. FormCreate looks up menu items through Action, which throws
  // for a missing name, and hands the grid and plot made by CreateComponents to the command
  // objects.
  CreateMenu();
  CreateComponents();
  FormCreate();
}

TMainForm::~TMainForm() {
  // No job may still run, and report to the history, while the parts it reports to go away.
  session_->Shutdown();
}

void TMainForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    RetranslateMenu();
    // A language change can arrive before FormCreate has made the find commands, hence the null
    // test.
    if (findCommands_) findCommands_->Retranslate();
  }
  QMainWindow::changeEvent(event);
}

// RunCommand with the needs fixed: the command wants both a drive and an idle session.
void TMainForm::RunDriveCommand(const QString& key, const WindowText& caption,
                                const std::function<void()>& command) {
  runner_->Run(key, caption, {.drive = true, .idle = true}, command);
}

void TMainForm::RunCommand(const QString& key, const WindowText& caption, CommandGate::Needs needs,
                           const std::function<void()>& command) {
  runner_->Run(key, caption, needs, command);
}

// Creates the widgets and connects the signals. The handlers reach parameterCommands_,
// monitorCommands_ and compareCommands_ through members that stay null until FormCreate, so none
// of these signals may fire before it has run.
void TMainForm::CreateComponents() {
  Components& c = parts_;
  c.ParaTabControl = new TabControl(this);
  c.ParaTabControl->setObjectName("ParaTabControl");
  c.grdPnxxxSheet = new StringGrid;
  c.grdPnxxxSheet->setObjectName("grdPnxxxSheet");
  c.Plot = new TrendPlot;
  c.Plot->setVisible(false);
  auto* page = new SheetPlotSplitter(c.grdPnxxxSheet, c.Plot, TallestMonitorGridRows());
  page->RestoreUserSplit(preferences_.PlotGridHeight());
  // Set after the stored height has been restored, so the restore itself does not write the
  // preference back while it runs.
  page->OnUserSplit = [this](int gridHeight) { preferences_.SetPlotGridHeight(gridHeight); };
  c.ParaTabControl->SetPage(page);
  setCentralWidget(c.ParaTabControl);
  connect(c.ParaTabControl, &TabControl::Changed, this,
          Guarded(dialogs_, this, [this] { parameterCommands_->TabChosen(); }));

  c.StatusBar1 = statusBar();
  status_ = std::make_unique<StatusPanels>(*c.StatusBar1);
  sheetTabs_ = std::make_unique<SheetTabBar>(*c.ParaTabControl, context_.State);
  // Made after the status panels and the grid, because it is given both by dereferencing them.
  runner_ = std::make_unique<CommandRunner>(
      CommandRunner::Services{*session_, Connection(), dialogs_, this, *status_, *c.grdPnxxxSheet});

  connect(&Connection(), &ConnectionWatch::StatusChanged, this, [this](const QString& text) {
    SetStatusText(text);
    status_->ShowDriveAway(Connection().Away());
    // Disconnect stays available in every state but Closed, so a connection that is lost and still
    // being waited for can also be given up. The file window below is told the narrower IsOpen
    // instead.
    Action("Disconnect1")->setEnabled(Connection().State() != ConnectionWatch::Link::Closed);
    if (fileEditForm_) fileEditForm_->SetDriveConnected(Connection().IsOpen());
  });
  connect(lifecycle_.get(), &ConnectionLifecycle::StartingOver, this, [this] {
    StopMonitor();
    sheetTabs_->SetShown(false);
    grdPnxxxSheet()->SetEditing(false);
    // With no sheet recorded, a reread that OnReconnected queued earlier finds nothing to do and
    // returns.
    shownSheet_ = kNoSheet;
  });
  connect(lifecycle_.get(), &ConnectionLifecycle::Back, this,
          [this](const DriveIdentity& identity, bool otherDrive) {
            // An exception must not travel out through Qt's signal delivery, so it ends in an
            // error box here.
            RunReportingErrors(dialogs_, this, [&] { OnReconnected(identity, otherDrive); });
          });
  connect(session_.get(), &DriveSession::ConnectionBegan, this,
          Guarded(dialogs_, this, [this] { OnConnectionBegan(); }));
}

// Creates the other windows and the command objects. The order is part of the contract:
// parts_.Editing must exist before ConnectGridEvents dereferences it, and CreateHistory comes
// after the status panels whose restart button it connects.
void TMainForm::FormCreate() {
  Components& c = parts_;
  Action(context_.State.DisplayLanguage == kEnglish ? "English" : "Chinese")->setChecked(true);
  SharedState& state = context_.State;
  ValueStore& values = context_.Values;
  c.CommForm =
      std::make_unique<TCommForm>(TCommForm::Services{*session_, state, dialogs_, this}, *this);
  c.CommForm->setVisible(true);
  c.PmDataForm = std::make_unique<TPmDataForm>(context_.Values, context_.State.DisplayLanguage,
                                               *c.grdPnxxxSheet);
  c.PmDataForm->setVisible(false);
  c.SavePmForm = std::make_unique<TSavePmForm>();
  c.SavePmForm->setVisible(false);
  c.OpenPmForm = std::make_unique<TOpenPmForm>();
  c.OpenPmForm->setVisible(false);
  c.ReadpmForm = std::make_unique<TReadpmForm>(kCaption);
  c.ReadpmForm->setVisible(false);
  c.ParaTabControl->setVisible(false);
  c.Editing = std::make_unique<GridEditing>(
      GridEditing::Services{session_.get(), dialogs_, this, state}, *this);
  const ConnectionWatch& connection = Connection();
  parameterCommands_ = std::make_unique<ParameterCommands>(
      ParameterCommands::Services{*session_, connection, dialogs_, this, state, values}, *this);
  fileCommands_ = std::make_unique<FileCommands>(
      FileCommands::Services{*session_, connection, dialogs_, this, state, values}, *this);
  monitorCommands_ = std::make_unique<MonitorCommands>(
      MonitorCommands::Services{*session_, connection, dialogs_, this, state, context_.clock,
                                *c.Plot},
      *this);
  compareCommands_ = std::make_unique<CompareCommands>(
      CompareCommands::Services{*session_, dialogs_, this, state}, *this);
  reportCommands_ = std::make_unique<ReportCommands>(
      ReportCommands::Services{*session_, connection, dialogs_, this, state, values}, *this);
  findCommands_ = std::make_unique<FindCommands>(
      FindCommands::Services{*session_, dialogs_, this, state}, *this);
  CreateFileEditForm();
  ConnectGridEvents();
  CreateHistory();
}

// history_ already exists from the constructor; this adds its commands, its dock and its signals.
// historyCommands_ comes first because ShowRestartMarks asks it for the count's text.
void TMainForm::CreateHistory() {
  historyCommands_ = std::make_unique<HistoryCommands>(
      HistoryCommands::Services{dialogs_, this, context_.State}, *this);
  historyDock_ = HistoryDock::AddTo(*this, *Action("History1"), *history_,
                                    context_.State.DisplayLanguage, dialogs_);
  connect(RestartCount(), &QPushButton::clicked, this,
          Guarded(dialogs_, this, [this] { historyCommands_->ShowRestartList(); }));
  connect(history_.get(), &WriteHistory::RestartMarksChanged, this, [this] { ShowRestartMarks(); });
  connect(history_.get(), &WriteHistory::JournalFailed, this,
          [this](const QString& reason) { dialogs_.ShowError(this, reason); });
}

void TMainForm::ShowRestartMarks() {
  status_->ShowRestartCount(historyCommands_->RestartCountText());
  // The count above is refreshed whatever the grid shows, but cells are marked only when their
  // rows belong to a parameter sheet.
  if (IsParameterSheet(shownSheet_)) Editing()->ShowValueMarks(shownSheet_);
}

bool TMainForm::AwaitsRestart(std::uint16_t number) const {
  return history_->AwaitingRestart().count(number) != 0;
}

// The callbacks hold a reference to the GridEditing object itself, not to parts_.Editing. If that
// object were ever replaced, this would have to run again or the callbacks would dangle.
void TMainForm::ConnectGridEvents() {
  StringGrid& grid = *grdPnxxxSheet();
  GridEditing& editing = *parts_.Editing;
  grid.OnSelectCell = [this, &editing](int col, int row) {
    RunReportingErrors(dialogs_, this, [&] { editing.grdPnxxxSheetSelectCell(col, row); });
  };
  grid.OnGetEditMask = [&editing](int col, int row) {
    return editing.grdPnxxxSheetGetEditMask(col, row);
  };
  grid.OnKeyPress = [&editing](QChar key) { return editing.grdPnxxxSheetKeyPress(key); };
  grid.OnEntryConfirmed = [this, &editing](int row, const QString& text) {
    RunReportingErrors(dialogs_, this, [&] { editing.EntryConfirmed(row, text); });
  };
  grid.OnEntryStarted = [&editing](int col, int row) { editing.EntryStarted(col, row); };
  grid.OnEntryEnded = [&editing] { editing.ForgetEntry(); };
  grid.OnEntryEdited = [&editing] { editing.EntryEdited(); };
}

void TMainForm::ShowSheet(std::uint16_t sheet) {
  // An open entry is dropped, never carried over to the rows drawn now.
  grdPnxxxSheet()->DropEntry();
  std::vector<UnreadableValue> unreadable = PmDataForm()->FillSheet(sheet);
  // Recorded before the editing is told and the cell is selected again, so a callback that asks
  // ShownSheet meanwhile gets the sheet now drawn.
  shownSheet_ = sheet;
  // The message is composed before the list is moved into SheetShown, since a moved-from vector
  // can no longer be relied on for its contents.
  const QString message = CoreText(UnreadableValuesMessage(unreadable));
  Editing()->SheetShown(sheet, std::move(unreadable));
  // The current cell may be the same one on a different parameter: decide its editing afresh.
  grdPnxxxSheet()->SelectCurrentCellAgain();
  // Said once the window shows the whole sheet, with the replies as they came.
  if (!message.isEmpty()) dialogs_.ShowError(this, message);
}

std::vector<std::string> TMainForm::ShowMonitorPage(const MonitorPoll& poll) {
  grdPnxxxSheet()->DropEntry();
  std::vector<std::string> unreadable = PmDataForm()->FillMonitorPage(poll);
  // A monitor page counts as no sheet, so a language change does not redraw over it and a
  // reconnection does not reread it. Unlike ShowSheet, this returns the unreadable texts to the
  // caller and opens no error box.
  shownSheet_ = kNoSheet;
  return unreadable;
}

void TMainForm::SelectValueCell(int row) {
  StringGrid& grid = *grdPnxxxSheet();
  // The row comes first here, while the grid's own callbacks take the column first. Columns count
  // from 0, so 3 is the fourth.
  grid.setCurrentCell(row, 3);
  grid.scrollTo(grid.currentIndex());
}

void TMainForm::ShowReadingWindow(bool shown) {
  if (!shown) {
    ReadpmForm()->hide();
    return;
  }
  ReadpmForm()->show();
  // show does not bring forward a window that is already visible, so it is raised as well.
  ReadpmForm()->raise();
}

void TMainForm::SayInStatusBar(WindowText message, int timeoutMs) {
  status_->Say(std::move(message), timeoutMs);
}

void TMainForm::About1Click() {
  // The length is passed along with the pointer, so the version text need not end in a null
  // character.
  dialogs_.ShowMessage(this, tr("Ver %1").arg(QString::fromLatin1(
                                 kProgramVersion.data(), qsizetype(kProgramVersion.size()))));
}

void TMainForm::Connect1Click() {
  grdPnxxxSheet()->DropEntry();
  // Qt applies a changed modality only when a window is next shown, so this comes before show. At
  // startup FormCreate shows the same dialog without it.
  CommForm()->setWindowModality(Qt::ApplicationModal);
  CommForm()->show();
  CommForm()->raise();
  CommForm()->activateWindow();
}

void TMainForm::Disconnect1Click() {
  grdPnxxxSheet()->DropEntry();
  // The monitor stops before the connection is given up, so no tick polls a port that is going
  // away. Calling Stop rather than StopMonitor means the plot is not hidden here.
  monitorCommands_->Stop();
  lifecycle_->Disconnect();
}

QString TMainForm::PortToPreselect() const {
  const QString current = ConnectedPort().Typed();
  // The port in use wins over the remembered one. If there is neither, the result is whatever
  // LastPort gives when nothing was saved.
  return current.isEmpty() ? preferences_.LastPort() : current;
}

void TMainForm::ConnectionMade(const PortChoice& port, const QString& openText,
                               const DriveIdentity& identity) {
  preferences_.SetLastPort(port.Typed());
  if (IsNetworkChoice(port)) preferences_.RememberNetworkPort(port.portName);
  // isVisible is true when the window is already on screen, be it from an earlier connection or
  // because EditFileWithoutDrive opened it.
  lifecycle_->Made(port, openText, identity, isVisible());
  if (fileEditForm_->HasFile()) {
    ShowNote(tr("%1 is open: its window's File > Compare with Drive compares it with this drive.")
                 .arg(QFileInfo(fileEditForm_->FilePath()).fileName()));
  }
}

void TMainForm::OnConnectionBegan() {
  grdPnxxxSheet()->DropEntry();
  history_->StartConnection(session_->Connection());
  history_->ForgetRestartMarks();
  compareCommands_->ConnectionChanged();
  SetWriteStatus(QString());
  // Comes last, after the history has forgotten its restart marks; drawn earlier, the cells would
  // still show those of the previous connection.
  if (IsParameterSheet(shownSheet_)) Editing()->ShowValueMarks(shownSheet_);
}

void TMainForm::OnReconnected(const DriveIdentity& identity, bool otherDrive) {
  ShowNote(tr("Reconnected"));
  if (otherDrive) {
    // The values are captured by copy because the text comes from a function that may run again
    // after this call, when the identity reference is no longer valid.
    status_->Say(WindowText::Rendered(
        [port = ConnectedPort().JournalName(), model = ShownValue(kModelParameter, identity.model),
         version = ShownValue(kSoftwareVersionParameter, identity.version)] {
          return tr("Another drive answered on %1: Pn000 %2, Pn901 %3.")
              .arg(port, QString::fromStdString(model), QString::fromStdString(version));
        }));
  }
  // Runs before the early return below, so the new drive's model is taken over even while the grid
  // shows a monitor page or nothing.
  const bool otherModel = lifecycle_->TakeModelOf(identity, sheetTabs_->Shown());
  // The running monitor polls again on its next tick. A sheet on screen is read again, from the
  // drive that answers now (an entry begun before went with the connection).
  if (shownSheet_ == kNoSheet) return;
  // Laying out the tabs anew can move the selection, so it is put back on the sheet the grid still
  // shows.
  if (otherModel) {
    ApplyTabLayout();
    SelectTabOfShownSheet();
  }
  session_->WhenIdle("reread after reconnect", [this] {
    // Tested again because time may pass before the session is idle: the monitor may have taken
    // over the grid, or the connection may have dropped once more.
    if (shownSheet_ == kNoSheet || !Connection().IsOpen()) return;
    if (SheetOfTab() != shownSheet_) {
      // The sheet on screen is not among the new model's: its first one is shown instead.
      sheetTabs_->SelectTab(0);
      parameterCommands_->ReadSheetOfTab();
      return;
    }
    parameterCommands_->ReadShownSheetAgain();
  });
}

void TMainForm::CreateFileEditForm() {
  fileEditForm_ = std::make_unique<TFileEditForm>(dialogs_, context_.State.DisplayLanguage);
  // The file as saved, through Compare with File's own read and confirmed writes.
  fileEditForm_->OnCompareWithDrive = [this](const QString& path) {
    // The file window is the parent for errors, so the box belongs to the window where the command
    // was chosen.
    RunReportingErrors(dialogs_, fileEditForm_.get(), [&] {
      RunDriveCommand("CompareWithFile",
                      WindowText::Rendered([] { return tr("Compare with File"); }),
                      [this, path] { compareCommands_->CompareFile(path); });
    });
  };
}

void TMainForm::EditFileClick() {
  const QString chosen = dialogs_.ChooseFileToOpen(this, OpenDialog1());
  if (chosen.isEmpty()) return;
  // When the file is not opened, the editing window is left as it was, hidden or shown.
  if (!fileEditForm_->OpenFile(chosen)) return;
  fileEditForm_->show();
  fileEditForm_->raise();
  fileEditForm_->activateWindow();
}

// The main window is shown first, so the file dialog has a visible parent. ShowMainWindow does
// nothing once the window has been closed.
void TMainForm::EditFileWithoutDrive() {
  ShowMainWindow();
  EditFileClick();
}

void TMainForm::SetWindowLanguage(std::int32_t language) {
  // Only 0 ticks English; any other value ticks Chinese.
  Action(language == 0 ? "English" : "Chinese")->setChecked(true);
  // The state changes before the translators are installed, so anything redrawn while the language
  // events are delivered already reads the new language.
  context_.State.DisplayLanguage = language;
  preferences_.SetWindowLanguage(language);
  // Every window speaks the new language at once: Qt posts them a LanguageChange, delivered here.
  translators_.Install(language);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  compareCommands_->LanguageChanged();
  monitorCommands_->LanguageChanged();
  const QString connectionStatus = Connection().StatusSaidAgain();
  // An empty text means there is no status to repeat, and the panel keeps what it says.
  if (!connectionStatus.isEmpty()) SetStatusText(connectionStatus);
  historyDock_->ShowAll();
  // The sheet on screen is drawn again from the store, without a read; an entry not confirmed
  // with Enter is dropped, as by any menu command.
  if (shownSheet_ == kNoSheet) return;
  grdPnxxxSheet()->DropEntry();
  ShowSheet(shownSheet_);
}

void TMainForm::StopMonitor() {
  monitorCommands_->Stop();
  Plot()->setVisible(false);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The program ends: a file's changes are saved or given up first, or the window stays.
  bool fileReleased = false;
  // The flag starts as false, so an exception in ReleaseFile is reported and then treated like a
  // refusal: the window stays open and no changes are lost.
  RunReportingErrors(dialogs_, this, [&] { fileReleased = fileEditForm_->ReleaseFile(); });
  if (!fileReleased) {
    event->ignore();
    return;
  }
  fileEditForm_->hide();
  // No tick may run while the window closes; a Cancel above has left the monitor running.
  monitorCommands_->Stop();
  QMainWindow::closeEvent(event);
  // The base class may still refuse the close. Nothing final, such as closing the session, has
  // happened before this test.
  if (!event->isAccepted()) return;
  // From here on ShowMainWindow does nothing, so a late callback cannot bring the window back
  // during the shutdown.
  closed_ = true;
  // A running job stops after its exchange in flight; the port is closed on the session's thread.
  session_->Shutdown();
  // These windows are only hidden; their objects live on until the main window is destroyed.
  fileCommands_->HideProgress();
  compareCommands_->HideProgress();
  compareCommands_->Form()->hide();
  ReadpmForm()->hide();
  // Emitted last, when the session is shut down and the other windows are hidden, so a receiver
  // can end the program at once.
  emit Closed();
}

}  // namespace qalt
