// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/main_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMenuBar>
#include <map>
#include <stdexcept>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "catalogue/sheet_fill.h"
#include "core/version.h"
#include "gui/app/core_text.h"
#include "gui/app/error_report.h"
#include "gui/app/palette_colours.h"
#include "gui/app/ui_language.h"
#include "gui/catalogue/pm_data_form.h"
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
#include "monitor/monitor_sheet.h"
#include "storage/app_data.h"

namespace qalt {
namespace {

constexpr int kStatusPanelWidth = 125;
constexpr int kNoteMs = 5000;

QFont MainWindowFont() {
  QFont font;
  // The look the program was designed with where the system has it, a close sans-serif
  // elsewhere; the CJK family keeps the Chinese sheet texts readable.
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "Noto Sans CJK TC"});
  font.setStyleHint(QFont::SansSerif);
  // A character cell 16 pixels high, ascent and descent together, whichever family is found:
  // the grid's column widths were laid out for that size.
  for (int size = 16; size > 8; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= 16) break;
  }
  return font;
}

}  // namespace

TMainForm::TMainForm(AppContext& context, UserDialogs& dialogs, DriveSession::Execution execution)
    : QMainWindow(nullptr),
      context_(context),
      dialogs_(dialogs),
      session_(std::make_unique<DriveSession>(context, execution)),
      connection_(std::make_unique<ConnectionWatch>(*session_, context.State)),
      history_(std::make_unique<WriteHistory>(context.History, JournalPath().toStdString())) {
  setObjectName("MainForm");
  setWindowTitle(kCaption);
  // The language the user last chose, else the system's; every window is made in it.
  context_.State.DisplayLanguage = preferences_.DisplayLanguage(LanguageOfLocale(QLocale()));
  translators_.Install(context_.State.DisplayLanguage);
  setFont(MainWindowFont());
  resize(1024, 720);  // the size it returns to when the user un-maximises it
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  CreateMenu();
  CreateComponents();
  FormCreate();
}

TMainForm::~TMainForm() {
  // No job may still run, and report to the history, while the parts it reports to go away.
  session_->Shutdown();
}

struct TMainForm::MenuEntry {
  enum class Kind { Menu, Item, Separator };
  Kind kind = Kind::Item;
  // The object name of the menu it sits in; none for a menu on the menu bar.
  const char* menu = nullptr;
  // Its object name, the designer's ("Save2").
  const char* name = nullptr;
  // Its caption's English source, with its mnemonic; shown translated (RetranslateMenu).
  const char* caption = nullptr;
  QKeySequence shortcut;
  // What choosing it does, and what that needs.
  void (TMainForm::*triggered)() = nullptr;
  CommandNeeds needs;
  // A checkable item: what a change of its check does, and the group in which only one is
  // checked.
  bool checkable = false;
  void (TMainForm::*toggled)(bool) = nullptr;
  const char* exclusiveGroup = nullptr;
};

std::vector<TMainForm::MenuEntry> TMainForm::MenuTable() {
  using Kind = MenuEntry::Kind;
  constexpr CommandNeeds kAnyTime{};
  // Save keeps what was read when no drive is connected.
  constexpr CommandNeeds kIdle{.drive = false, .idle = true};
  constexpr CommandNeeds kDriveIdle{.drive = true, .idle = true};
  const auto entry = [](Kind kind, const char* parent, const char* name, const char* caption) {
    MenuEntry made;
    made.kind = kind;
    made.menu = parent;
    made.name = name;
    made.caption = caption;
    return made;
  };
  const auto menu = [&](const char* parent, const char* name, const char* caption) {
    return entry(Kind::Menu, parent, name, caption);
  };
  const auto separator = [&](const char* parent, const char* name) {
    return entry(Kind::Separator, parent, name, nullptr);
  };
  const auto item = [&](const char* parent, const char* name, const char* caption,
                        void (TMainForm::*triggered)(), CommandNeeds needs,
                        const QKeySequence& shortcut = {}) {
    MenuEntry made = entry(Kind::Item, parent, name, caption);
    made.triggered = triggered;
    made.needs = needs;
    made.shortcut = shortcut;
    return made;
  };
  const auto check = [&](const char* parent, const char* name, const char* caption,
                         void (TMainForm::*toggled)(bool)) {
    MenuEntry made = entry(Kind::Item, parent, name, caption);
    made.checkable = true;
    made.toggled = toggled;
    return made;
  };
  const auto choice = [&](const char* parent, const char* name, const char* caption,
                          void (TMainForm::*triggered)(), const char* group) {
    MenuEntry made = item(parent, name, caption, triggered, kAnyTime);
    made.checkable = true;
    made.exclusiveGroup = group;
    return made;
  };
  return {
      menu(nullptr, "File", QT_TRANSLATE_NOOP("qalt::TMainForm", "&File")),
      item("File", "Open2", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Open"), &TMainForm::Open2Click,
           kDriveIdle, QKeySequence::Open),
      item("File", "Save2", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Save"), &TMainForm::Save2Click,
           kIdle, QKeySequence::Save),
      item("File", "CompareWithFile", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Compare with File..."),
           &TMainForm::CompareWithFileClick, kDriveIdle),
      item("File", "Report1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Report..."),
           &TMainForm::Report1Click, kDriveIdle),
      item("File", "EditFile1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Edit File..."),
           &TMainForm::EditFileClick, kAnyTime),
      item("File", "CompareFiles1", QT_TRANSLATE_NOOP("qalt::TMainForm", "Compare &Files..."),
           &TMainForm::CompareFilesClick, kAnyTime),
      check("File", "BackupBeforeOpen1",
            QT_TRANSLATE_NOOP("qalt::TMainForm", "&Back up the drive before Open"),
            &TMainForm::BackupBeforeOpen1Toggled),
      separator("File", "N2"),
      item("File", "Connect1", QT_TRANSLATE_NOOP("qalt::TMainForm", "Co&nnect..."),
           &TMainForm::Connect1Click, kAnyTime),
      item("File", "Disconnect1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Disconnect"),
           &TMainForm::Disconnect1Click, kAnyTime),
      separator("File", "N1"),
      item("File", "Exit1", QT_TRANSLATE_NOOP("qalt::TMainForm", "E&xit"), &TMainForm::Exit1Click,
           kAnyTime, QKeySequence(Qt::CTRL | Qt::Key_Q)),

      menu(nullptr, "Edit", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Edit")),
      item("Edit", "Undo1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Undo"), &TMainForm::Undo1Click,
           kDriveIdle, QKeySequence::Undo),
      item("Edit", "Redo1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Redo"), &TMainForm::Redo1Click,
           kDriveIdle, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)),

      menu(nullptr, "Parameters", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Parameter")),
      item("Parameters", "Setup_Parameters", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Settings"),
           &TMainForm::Setup_ParametersClick, kDriveIdle),
      item("Parameters", "FindParameter", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Find..."),
           &TMainForm::FindParameterClick, kAnyTime, QKeySequence::Find),
      item("Parameters", "ReadSheetAgain",
           QT_TRANSLATE_NOOP("qalt::TMainForm", "Read Sheet &Again"),
           &TMainForm::ReadSheetAgainClick, kDriveIdle, QKeySequence(Qt::Key_F5)),
      separator("Parameters", "N3"),
      item("Parameters", "DriveRestarted1",
           QT_TRANSLATE_NOOP("qalt::TMainForm", "Drive &restarted"),
           &TMainForm::DriveRestarted1Click, kAnyTime),

      menu(nullptr, "Monitor", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Monitor")),
      item("Monitor", "Online_Monitor", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Online Monitor"),
           &TMainForm::Online_MonitorClick, kDriveIdle),
      item("Monitor", "ExportCsv", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Export CSV..."),
           &TMainForm::ExportCsvClick, kAnyTime),
      check("Monitor", "FastSampling",
            QT_TRANSLATE_NOOP("qalt::TMainForm", "Sample as &fast as the line allows"),
            &TMainForm::FastSamplingToggled),

      menu(nullptr, "PlotMenu", QT_TRANSLATE_NOOP("qalt::TMainForm", "P&lot")),
      item("PlotMenu", "SaveImage", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Save image..."),
           &TMainForm::SaveImageClick, kAnyTime),

      menu(nullptr, "View", QT_TRANSLATE_NOOP("qalt::TMainForm", "&View")),
      // Shows and hides the history dock, which is made with the history (CreateHistory).
      check("View", "History1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&History"), nullptr),
      menu("View", "Language", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Language")),
      choice("Language", "English", "&English", &TMainForm::EnglishClick, "languages"),
      choice("Language", "Chinese", "繁體中文(&C)", &TMainForm::ChineseClick, "languages"),

      menu(nullptr, "Help", QT_TRANSLATE_NOOP("qalt::TMainForm", "&Help")),
      item("Help", "About1", QT_TRANSLATE_NOOP("qalt::TMainForm", "&About"),
           &TMainForm::About1Click, kAnyTime),
  };
}

void TMainForm::CreateMenu() {
  const std::vector<MenuEntry> table = MenuTable();
  std::map<std::string, QMenu*, std::less<>> menus;
  std::map<std::string, QActionGroup*, std::less<>> groups;
  for (const MenuEntry& entry : table) {
    QMenu* parent = entry.menu ? menus.at(entry.menu) : nullptr;
    if (entry.kind == MenuEntry::Kind::Menu) {
      QMenu* created = parent ? parent->addMenu(QString()) : menuBar()->addMenu(QString());
      created->setObjectName(entry.name);
      menus[entry.name] = created;
      continue;
    }
    QAction* action = entry.kind == MenuEntry::Kind::Separator ? parent->addSeparator()
                                                               : parent->addAction(QString());
    action->setObjectName(entry.name);
    if (!entry.shortcut.isEmpty()) action->setShortcut(entry.shortcut);
    action->setCheckable(entry.checkable);
    if (entry.exclusiveGroup) {
      QActionGroup*& group = groups[entry.exclusiveGroup];
      if (!group) group = new QActionGroup(parent);
      group->addAction(action);
    }
  }
  RetranslateMenu();
  // The check marks the program starts with are set before a change of one is acted on.
  Action("BackupBeforeOpen1")->setChecked(preferences_.BackupBeforeOpen());
  for (const MenuEntry& entry : table) {
    if (entry.kind != MenuEntry::Kind::Item) continue;
    QAction* action = Action(entry.name);
    if (entry.toggled) {
      connect(action, &QAction::toggled, this,
              [this, toggled = entry.toggled](bool on) { (this->*toggled)(on); });
    }
    if (!entry.triggered) continue;
    connect(
        action, &QAction::triggered, this,
        Guarded(dialogs_, this, [this, action, triggered = entry.triggered, needs = entry.needs] {
          RunCommand(action->objectName(),
                     WindowText::Rendered([action] { return WithoutMnemonic(action->text()); }),
                     needs, [this, triggered] { (this->*triggered)(); });
        }));
  }
}

void TMainForm::RetranslateMenu() {
  for (const MenuEntry& entry : MenuTable()) {
    if (!entry.caption) continue;
    // The names of the languages are each in its own language.
    const QString caption =
        entry.exclusiveGroup ? QString::fromUtf8(entry.caption) : tr(entry.caption);
    if (entry.kind == MenuEntry::Kind::Menu) {
      menuBar()->findChild<QMenu*>(QString::fromLatin1(entry.name))->setTitle(caption);
    } else {
      Action(entry.name)->setText(caption);
    }
  }
}

void TMainForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    RetranslateMenu();
    if (findCommands_) findCommands_->Retranslate();
  }
  QMainWindow::changeEvent(event);
}

QAction* TMainForm::Action(const char* name) const {
  auto* action = menuBar()->findChild<QAction*>(QString::fromLatin1(name));
  if (!action) throw std::logic_error(std::string("The main window has no menu item ") + name);
  return action;
}

void TMainForm::RunDriveCommand(const QString& key, const WindowText& caption,
                                const std::function<void()>& command) {
  RunCommand(key, caption, CommandNeeds{.drive = true, .idle = true}, command);
}

void TMainForm::RunCommand(const QString& key, const WindowText& caption, CommandNeeds needs,
                           const std::function<void()>& command) {
  if (!needs.drive && !needs.idle) {
    command();
    return;
  }
  // An entry the user has not confirmed with Enter is dropped, never delivered.
  grdPnxxxSheet()->DropEntry();
  if (needs.drive && !connection_->IsOpen()) {
    RefuseWhileDisconnected(caption);
    return;
  }
  // A monitor poll or a reconnection attempt is short and comes again and again: the command
  // follows it rather than being refused nearly every time.
  const bool shortJob = connection_->Away() || session_->CurrentJob() == kMonitorPollJob;
  if (session_->Busy() && shortJob) {
    // Clicked for the drive of this connection: once the short job is over, it runs only if
    // that is still the drive connected.
    const ConnectionEpoch clickedIn = session_->Connection();
    session_->WhenIdle(key, [this, command, caption, needs, clickedIn] {
      if (needs.drive && (!connection_->IsOpen() || session_->Connection() != clickedIn)) {
        RefuseAfterReconnection(caption);
        return;
      }
      RunReportingErrors(dialogs_, this, command);
    });
    return;
  }
  // One job talks to the drive at a time; a command is not queued behind another, since by the
  // time it ran the user may no longer want it.
  if (session_->Busy()) {
    RefuseWhileBusy(caption);
    return;
  }
  command();
}

void TMainForm::RefuseWhileBusy(const WindowText& command) {
  QApplication::beep();
  ShowStatusMessage(
      *StatusBar1(), WindowText::Rendered([job = session_->CurrentJob().toUtf8(), command] {
        return tr("Busy: %1. %2 was not started; try again when it ends.")
            .arg(QCoreApplication::translate("qalt::DriveJob", job.constData()), command.Text());
      }),
      5000);
}

void TMainForm::RefuseAfterReconnection(const WindowText& command) {
  QApplication::beep();
  ShowStatusMessage(*StatusBar1(), WindowText::Rendered([command] {
    return tr("%1 was not started: the drive was connected again meanwhile and may be another "
              "one; choose it again.")
        .arg(command.Text());
  }),
                    5000);
}

void TMainForm::RefuseWhileDisconnected(const WindowText& command) {
  QApplication::beep();
  ShowStatusMessage(*StatusBar1(), WindowText::Rendered([away = connection_->Away(), command] {
    const QString why = away ? tr("%1 was not started: the drive is not answering; reconnecting.")
                             : tr("%1 was not started: no drive is connected; File > Connect... "
                                  "chooses one.");
    return why.arg(command.Text());
  }),
                    5000);
}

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
  page->OnUserSplit = [this](int gridHeight) { preferences_.SetPlotGridHeight(gridHeight); };
  c.ParaTabControl->SetPage(page);
  setCentralWidget(c.ParaTabControl);
  connect(c.ParaTabControl, &TabControl::Changed, this,
          Guarded(dialogs_, this, [this] { parameterCommands_->TabChosen(); }));

  c.StatusBar1 = statusBar();
  c.StatusBar1->setObjectName("StatusBar1");
  c.StatusBar1->setSizeGripEnabled(false);
  // The port panel's word, as the drive's manual names the state: the same in every language.
  statusPanel_ = new QLabel(QStringLiteral("PortOpen"));
  statusPanel_->setObjectName("StatusPanel0");
  // 125 pixels, wider only when a port's name needs it (PortOpen=/dev/ttyUSB0).
  statusPanel_->setMinimumWidth(kStatusPanelWidth);
  c.StatusBar1->addWidget(statusPanel_);
  writeStatus_ = new QLabel;
  writeStatus_->setObjectName("WriteStatus");
  c.StatusBar1->addWidget(writeStatus_, 1);
  // A note that passes ("Reconnected") sits apart from the port and the write status, which
  // stay readable beside it.
  note_ = new QLabel;
  note_->setObjectName("Note");
  c.StatusBar1->addPermanentWidget(note_);
  noteTimer_.setSingleShot(true);
  noteTimer_.setInterval(kNoteMs);
  connect(&noteTimer_, &QTimer::timeout, note_, &QLabel::clear);

  connect(connection_.get(), &ConnectionWatch::StatusChanged, this, [this](const QString& text) {
    SetStatusText(text);
    // Red while the drive is away, so it is seen from across the machine.
    const bool lost = connection_->Away();
    QPalette colours = statusPanel_->palette();
    colours.setColor(QPalette::WindowText,
                     lost ? WarningTextColour(palette().color(QPalette::Window))
                          : palette().color(QPalette::WindowText));
    statusPanel_->setPalette(colours);
    QFont font = statusPanel_->font();
    font.setBold(lost);
    statusPanel_->setFont(font);
    // A message shown in the bar hides the port panel until it goes: the loss must be seen, not
    // a word about the drive that is no longer there ("Another drive answered ...").
    if (lost) StatusBar1()->clearMessage();
    Action("Disconnect1")->setEnabled(connection_->State() != ConnectionWatch::Link::Closed);
    if (fileEditForm_) fileEditForm_->SetDriveConnected(connection_->IsOpen());
  });
  connect(connection_.get(), &ConnectionWatch::Reconnected, this,
          [this](const DriveIdentity& identity) {
            RunReportingErrors(dialogs_, this, [&] { OnReconnected(identity); });
          });
  connect(session_.get(), &DriveSession::ConnectionBegan, this,
          Guarded(dialogs_, this, [this] { OnConnectionBegan(); }));
}

void TMainForm::FormCreate() {
  Components& c = parts_;
  Action(context_.State.DisplayLanguage == kEnglish ? "English" : "Chinese")->setChecked(true);
  c.CommForm = std::make_unique<TCommForm>(*this);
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
  c.Editing = std::make_unique<GridEditing>(*this);
  parameterCommands_ = std::make_unique<ParameterCommands>(*this);
  fileCommands_ = std::make_unique<FileCommands>(*this);
  monitorCommands_ = std::make_unique<MonitorCommands>(*this);
  compareCommands_ = std::make_unique<CompareCommands>(*this);
  reportCommands_ = std::make_unique<ReportCommands>(*this);
  findCommands_ = std::make_unique<FindCommands>(*this);
  CreateFileEditForm();
  ConnectGridEvents();
  CreateHistory();
}

void TMainForm::CreateHistory() {
  historyCommands_ = std::make_unique<HistoryCommands>(*this);
  historyDock_ = new HistoryDock(*history_, context_.State.DisplayLanguage, dialogs_, this);
  addDockWidget(Qt::BottomDockWidgetArea, historyDock_);
  historyDock_->hide();
  QAction* historyItem = Action("History1");
  connect(historyItem, &QAction::toggled, historyDock_, &QDockWidget::setVisible);
  connect(historyDock_, &QDockWidget::visibilityChanged, historyItem,
          [this, historyItem](bool visible) {
            // Closed from its own title bar: the menu item follows; hidden with the window: it
            // stays.
            if (isVisible()) historyItem->setChecked(visible);
          });

  restartCount_ = new QPushButton;
  restartCount_->setObjectName("RestartCount");
  restartCount_->setFlat(true);
  restartCount_->setCursor(Qt::PointingHandCursor);
  restartCount_->hide();
  StatusBar1()->addPermanentWidget(restartCount_);
  connect(restartCount_, &QPushButton::clicked, this,
          Guarded(dialogs_, this, [this] { historyCommands_->ShowRestartList(); }));
  connect(history_.get(), &WriteHistory::RestartMarksChanged, this, [this] { ShowRestartMarks(); });
  connect(history_.get(), &WriteHistory::JournalFailed, this,
          [this](const QString& reason) { dialogs_.ShowError(this, reason); });
}

void TMainForm::ShowRestartMarks() {
  const QString count = historyCommands_->RestartCountText();
  restartCount_->setText(count);
  restartCount_->setVisible(!count.isEmpty());
  if (IsParameterSheet(shownSheet_)) Editing()->ShowValueMarks(shownSheet_);
}

bool TMainForm::AwaitsRestart(std::uint16_t number) const {
  return history_->AwaitingRestart().count(number) != 0;
}

void TMainForm::Undo1Click() {
  historyCommands_->Undo();
}

void TMainForm::Redo1Click() {
  historyCommands_->Redo();
}

void TMainForm::DriveRestarted1Click() {
  historyCommands_->DriveRestarted();
}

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
  shownSheet_ = sheet;
  const QString message = CoreText(UnreadableValuesMessage(unreadable));
  Editing()->SheetShown(sheet, std::move(unreadable));
  // The current cell may be the same one on a different parameter: decide its editing afresh.
  grdPnxxxSheet()->SelectCurrentCellAgain();
  // Said once the window shows the whole sheet, with the replies as they came.
  if (!message.isEmpty()) dialogs_.ShowError(this, message);
}

std::vector<std::string> TMainForm::ShowMonitorPage(const MonitorPoll& poll) {
  grdPnxxxSheet()->DropEntry();
  std::vector<std::string> unreadable = PmDataForm()->FillMonitorSheet(poll);
  shownSheet_ = kNoSheet;
  return unreadable;
}

void TMainForm::SelectTabOfShownSheet() {
  const std::vector<int> sheets = SheetsOfModel(context_.State.DriveModel);
  for (std::size_t tab = 0; tab < sheets.size(); ++tab) {
    if (sheets[tab] == shownSheet_) ParaTabControl()->SetTabIndex(static_cast<int>(tab));
  }
}

void TMainForm::Exit1Click() {
  close();
}

void TMainForm::About1Click() {
  dialogs_.ShowMessage(this, tr("Ver %1").arg(QString::fromLatin1(
                                 kProgramVersion.data(), qsizetype(kProgramVersion.size()))));
}

void TMainForm::Connect1Click() {
  grdPnxxxSheet()->DropEntry();
  CommForm()->setWindowModality(Qt::ApplicationModal);
  CommForm()->show();
  CommForm()->raise();
  CommForm()->activateWindow();
}

void TMainForm::Disconnect1Click() {
  grdPnxxxSheet()->DropEntry();
  monitorCommands_->Stop();
  connection_->Disconnect();
}

QString TMainForm::PortToPreselect() const {
  const QString current = connection_->Port().Typed();
  return current.isEmpty() ? preferences_.LastPort() : current;
}

QStringList TMainForm::RememberedNetworkPorts() const {
  return preferences_.NetworkPorts();
}

PortChoice TMainForm::ConnectedPort() const {
  return connection_->Port();
}

DriveIdentity TMainForm::ConnectedIdentity() const {
  return connection_->Port().Typed().isEmpty() ? DriveIdentity{} : identity_;
}

void TMainForm::ConnectionMade(const PortChoice& port, const QString& openText,
                               const DriveIdentity& identity) {
  preferences_.SetLastPort(port.Typed());
  if (IsNetworkChoice(port)) preferences_.RememberNetworkPort(port.portName);
  identity_ = identity;
  if (isVisible()) {
    // Another drive may answer on another port: the window starts over as after the first
    // Connect, and Parameter > Settings reads the drive that answered.
    StopMonitor();
    ParaTabControl()->setVisible(false);
    grdPnxxxSheet()->SetEditing(false);
    shownSheet_ = kNoSheet;
  }
  connection_->Connected(port, openText);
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
  if (IsParameterSheet(shownSheet_)) Editing()->ShowValueMarks(shownSheet_);
}

void TMainForm::ShowNote(const QString& text) {
  note_->setText(text);
  noteTimer_.start();
}

void TMainForm::OnReconnected(const DriveIdentity& identity) {
  ShowNote(tr("Reconnected"));
  if (identity != identity_) {
    ShowStatusMessage(
        *StatusBar1(),
        WindowText::Rendered([port = connection_->Port().JournalName(),
                              model = ShownValue(kModelParameter, identity.model),
                              version = ShownValue(kSoftwareVersionParameter, identity.version)] {
          return tr("Another drive answered on %1: Pn000 %2, Pn901 %3.")
              .arg(port, QString::fromStdString(model), QString::fromStdString(version));
        }));
  }
  const bool otherModel = ModelChanged(identity);
  identity_ = identity;
  // The running monitor polls again on its next tick. A sheet on screen is read again, from the
  // drive that answers now (an entry begun before went with the connection).
  if (shownSheet_ == kNoSheet) return;
  if (otherModel) {
    ApplyTabLayout();
    SelectTabOfShownSheet();
  }
  session_->WhenIdle("reread after reconnect", [this] {
    if (shownSheet_ == kNoSheet || !connection_->IsOpen()) return;
    if (SheetOfTab() != shownSheet_) {
      // The sheet on screen is not among the new model's: its first one is shown instead.
      ParaTabControl()->SetTabIndex(0);
      parameterCommands_->ReadSheetOfTab();
      return;
    }
    parameterCommands_->ReadShownSheetAgain();
  });
}

bool TMainForm::ModelChanged(const DriveIdentity& identity) {
  if (!context_.State.InParameterMode() || !ParaTabControl()->isVisible()) return false;
  // A model the program does not know keeps the tabs there are, as Settings does.
  const std::optional<std::uint16_t> model = KnownDriveModel(identity.model);
  if (!model || *model == context_.State.DriveModel) return false;
  context_.State.DriveModel = *model;
  return true;
}

void TMainForm::Setup_ParametersClick() {
  parameterCommands_->ReadSettings();
}

void TMainForm::ReadSheetAgainClick() {
  parameterCommands_->ReadSheetAgain();
}

void TMainForm::Save2Click() {
  fileCommands_->Save();
}

void TMainForm::Open2Click() {
  fileCommands_->Open();
}

void TMainForm::CompareWithFileClick() {
  compareCommands_->Compare();
}

void TMainForm::Report1Click() {
  reportCommands_->Report();
}

void TMainForm::CreateFileEditForm() {
  fileEditForm_ = std::make_unique<TFileEditForm>(dialogs_, context_.State.DisplayLanguage);
  // The file as saved, through Compare with File's own read and confirmed writes.
  fileEditForm_->OnCompareWithDrive = [this](const QString& path) {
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
  if (!fileEditForm_->OpenFile(chosen)) return;
  fileEditForm_->show();
  fileEditForm_->raise();
  fileEditForm_->activateWindow();
}

void TMainForm::EditFileWithoutDrive() {
  ShowMainWindow();
  EditFileClick();
}

void TMainForm::CompareFilesClick() {
  compareCommands_->CompareFiles();
}

void TMainForm::FindParameterClick() {
  findCommands_->Open();
}

void TMainForm::SetDisplayLanguage(std::int32_t language) {
  Action(language == 0 ? "English" : "Chinese")->setChecked(true);
  context_.State.DisplayLanguage = language;
  preferences_.SetDisplayLanguage(language);
  // Every window speaks the new language at once: Qt posts them a LanguageChange, delivered here.
  translators_.Install(language);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  compareCommands_->LanguageChanged();
  monitorCommands_->LanguageChanged();
  const QString connectionStatus = connection_->StatusSaidAgain();
  if (!connectionStatus.isEmpty()) SetStatusText(connectionStatus);
  historyDock_->ShowAll();
  // The sheet on screen is drawn again from the store, without a read; an entry not confirmed
  // with Enter is dropped, as by any menu command.
  if (shownSheet_ == kNoSheet) return;
  grdPnxxxSheet()->DropEntry();
  ShowSheet(shownSheet_);
}

void TMainForm::Online_MonitorClick() {
  monitorCommands_->Start();
}

void TMainForm::Timer1Timer() {
  monitorCommands_->Timer1Timer();
}

void TMainForm::BackupBeforeOpen1Toggled(bool on) {
  preferences_.SetBackupBeforeOpen(on);
}

void TMainForm::FastSamplingToggled(bool on) {
  monitorCommands_->SetFastSampling(on);
}

void TMainForm::ExportCsvClick() {
  monitorCommands_->ExportCsv();
}

void TMainForm::SaveImageClick() {
  monitorCommands_->SaveImage();
}

QTimer* TMainForm::Timer1() const {
  return monitorCommands_->Timer1();
}

void TMainForm::StopMonitor() {
  monitorCommands_->Stop();
  Plot()->setVisible(false);
}

bool TMainForm::BackupBeforeOpen() const {
  return Action("BackupBeforeOpen1")->isChecked();
}

const SampleLog& TMainForm::MonitorLog() const {
  return monitorCommands_->Log();
}

void TMainForm::ApplyTabLayout() {
  QStringList captions;
  for (const int sheet : SheetsOfModel(context_.State.DriveModel)) {
    captions << QString::fromStdString(SheetCaption(sheet));
  }
  ParaTabControl()->SetTabs(captions);
}

std::uint16_t TMainForm::SheetOfTab() const {
  return qalt::SheetOfTab(context_.State.DriveModel, ParaTabControl()->TabIndex());
}

void TMainForm::EnableOnlineMonitor() {
  Action("Online_Monitor")->setEnabled(true);
}

void TMainForm::ShowMainWindow() {
  if (!closed_) showMaximized();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The program ends: a file's changes are saved or given up first, or the window stays.
  bool fileReleased = false;
  RunReportingErrors(dialogs_, this, [&] { fileReleased = fileEditForm_->ReleaseFile(); });
  if (!fileReleased) {
    event->ignore();
    return;
  }
  fileEditForm_->hide();
  // No tick may run while the window closes; a Cancel above has left the monitor running.
  monitorCommands_->Stop();
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  closed_ = true;
  // A running job stops after its exchange in flight; the port is closed on the session's thread.
  session_->Shutdown();
  fileCommands_->HideProgress();
  compareCommands_->HideProgress();
  compareCommands_->Form()->hide();
  ReadpmForm()->hide();
  emit Closed();
}

}  // namespace qalt
