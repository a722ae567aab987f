#include "gui/app/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QSplitter>

#include "gui/app/error_report.h"
#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "core/version.h"
#include "gui/catalogue/pm_data_form.h"
#include "gui/commands/progress_form.h"
#include "gui/link/comm_form.h"
#include "gui/monitor/trend_plot.h"
#include "gui/editing/grid_editing.h"
#include "gui/editing/read_pm_form.h"
#include "editing/sheet_refresh.h"
#include "values/value_store.h"

namespace qalt {
namespace {

constexpr int kStatusPanelWidth = 125;
constexpr int kTimerInterval = 50;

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
      MSComm1(context.MSComm1),
      OpenDialog1(FileFilter::Parse(kFileFilter)),
      SaveDialog1(FileFilter::Parse(kFileFilter)),
      context_(context),
      dialogs_(dialogs),
      session_(std::make_unique<DriveSession>(context, execution)) {
  setObjectName("MainForm");
  setWindowTitle(kCaption);
  setFont(MainWindowFont());
  resize(1024, 720);  // the size it returns to when the user un-maximises it
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  CreateMenu();
  CreateComponents();
  FormCreate();
}

TMainForm::~TMainForm() = default;

QAction* TMainForm::AddItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(name);
  return item;
}

void TMainForm::CreateMenu() {
  File = menuBar()->addMenu("File");
  File->setObjectName("File");
  Open2 = AddItem(File, "Open2", "Open");
  Save2 = AddItem(File, "Save2", "Save");
  N1 = File->addSeparator();
  N1->setObjectName("N1");
  Exit1 = AddItem(File, "Exit1", "Exit");
  Parameters = menuBar()->addMenu("Parameter");
  Parameters->setObjectName("Parameters");
  Setup_Parameters = AddItem(Parameters, "Setup_Parameters", "Settings");
  Monitor = menuBar()->addMenu("Monitor");
  Monitor->setObjectName("Monitor");
  Online_Monitor = AddItem(Monitor, "Online_Monitor", "Online Monitor");
  ExportCsv = AddItem(Monitor, "ExportCsv", "Export CSV...");
  Help = menuBar()->addMenu("Help");
  Help->setObjectName("Help");
  About1 = AddItem(Help, "About1", "About");

  connect(Exit1, &QAction::triggered, this, Guarded(dialogs_, this, [this] { Exit1Click(); }));
  connect(About1, &QAction::triggered, this, Guarded(dialogs_, this, [this] { About1Click(); }));
  ConnectDriveCommand(Setup_Parameters, &TMainForm::Setup_ParametersClick);
  ConnectDriveCommand(Save2, &TMainForm::Save2Click);
  ConnectDriveCommand(Open2, &TMainForm::Open2Click);
  ConnectDriveCommand(Online_Monitor, &TMainForm::Online_MonitorClick);
  connect(ExportCsv, &QAction::triggered, this,
          Guarded(dialogs_, this, [this] { ExportCsvClick(); }));
}

void TMainForm::ConnectDriveCommand(QAction* item, void (TMainForm::*command)()) {
  connect(item, &QAction::triggered, this, Guarded(dialogs_, this, [this, item, command] {
            // An entry the user has not confirmed with Enter is dropped, never delivered.
            grdPnxxxSheet->DropEntry();
            // One job talks to the drive at a time; a command is not queued behind another, since
            // by the time it ran the user may no longer want it.
            if (session_->Busy()) {
              RefuseWhileBusy(item->text());
              return;
            }
            (this->*command)();
          }));
}

void TMainForm::RefuseWhileBusy(const QString& command) {
  QApplication::beep();
  StatusBar1->showMessage("Busy: " + session_->CurrentJob() + ". " + command +
                              " was not started; try again when it ends.",
                          5000);
}

void TMainForm::CreateComponents() {
  ParaTabControl = new TabControl(this);
  ParaTabControl->setObjectName("ParaTabControl");
  grdPnxxxSheet = new StringGrid;
  grdPnxxxSheet->setObjectName("grdPnxxxSheet");
  Plot = new TrendPlot;
  Plot->setVisible(false);
  auto* page = new QSplitter(Qt::Vertical);
  page->addWidget(grdPnxxxSheet);
  page->addWidget(Plot);
  page->setStretchFactor(0, 1);
  page->setStretchFactor(1, 1);
  ParaTabControl->SetPage(page);
  connect(Plot, &TrendPlot::PausedChanged, this, [this](bool paused) {
    if (!paused) Plot->Rebuild(MonitorLog);
  });
  setCentralWidget(ParaTabControl);
  connect(ParaTabControl, &TabControl::Changed, this,
          Guarded(dialogs_, this, [this] { OnTabChanged(); }));

  StatusBar1 = statusBar();
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  statusPanel_ = new QLabel("PortOpen");
  statusPanel_->setObjectName("StatusPanel0");
  // 125 pixels, wider only when a port's name needs it (PortOpen=/dev/ttyUSB0).
  statusPanel_->setMinimumWidth(kStatusPanelWidth);
  StatusBar1->addWidget(statusPanel_);
  writeStatus_ = new QLabel;
  writeStatus_->setObjectName("WriteStatus");
  StatusBar1->addWidget(writeStatus_, 1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(kTimerInterval);
  Timer1->setTimerType(Qt::PreciseTimer);  // the monitor's period, not 5 % either side of it
  connect(Timer1, &QTimer::timeout, this, Guarded(dialogs_, this, [this] { Timer1Timer(); }));
  connect(session_.get(), &DriveSession::Progress, this, [this](int position) {
    if (progress_) progress_->ProgressBar1->setValue(position);
  });
}

void TMainForm::FormCreate() {
  CommForm = std::make_unique<TCommForm>(*this);
  CommForm->setVisible(true);
  PmDataForm = std::make_unique<TPmDataForm>(context_.Values, context_.State.DisplayLanguage,
                                             *grdPnxxxSheet);
  PmDataForm->setVisible(false);
  SavePmForm = std::make_unique<TSavePmForm>();
  SavePmForm->setVisible(false);
  OpenPmForm = std::make_unique<TOpenPmForm>();
  OpenPmForm->setVisible(false);
  for (ProgressForm* form : {static_cast<ProgressForm*>(SavePmForm.get()),
                             static_cast<ProgressForm*>(OpenPmForm.get())}) {
    connect(form, &ProgressForm::CancelRequested, this, [this] { session_->Cancel(); });
  }
  ReadpmForm = std::make_unique<TReadpmForm>(kCaption);
  ReadpmForm->setVisible(false);
  ParaTabControl->setVisible(false);
  Timer1->stop();
  Editing = std::make_unique<GridEditing>(*this);
  ConnectGridEvents();
}

void TMainForm::ConnectGridEvents() {
  StringGrid& grid = *grdPnxxxSheet;
  grid.OnSelectCell = [this](int col, int row) {
    RunReportingErrors(dialogs_, this, [&] { Editing->grdPnxxxSheetSelectCell(col, row); });
  };
  grid.OnGetEditMask = [this](int col, int row) {
    return Editing->grdPnxxxSheetGetEditMask(col, row);
  };
  grid.OnKeyPress = [this](QChar key) { return Editing->grdPnxxxSheetKeyPress(key); };
  grid.OnSetEditText = [this](int col, int row, const QString& text) {
    RunReportingErrors(dialogs_, this, [&] { Editing->grdPnxxxSheetSetEditText(col, row, text); });
  };
  grid.OnEntryStarted = [this] { Editing->ForgetEntry(); };
  grid.OnEntryEnded = [this] { Editing->ForgetEntry(); };
  grid.OnEntryEdited = [this] { Editing->EntryEdited(); };
}

void TMainForm::ShowSheet(std::uint16_t sheet) {
  PmDataForm->FillSheet(sheet);
  Editing->ShowPendingWrites(sheet);
  shownSheet_ = sheet;
  // The current cell may be the same one on a different parameter: decide its editing afresh.
  grdPnxxxSheet->SelectCurrentCellAgain();
}

void TMainForm::SelectTabOfShownSheet() {
  const std::vector<int> sheets = SheetsOfModel(context_.State.DriveModel);
  for (std::size_t tab = 0; tab < sheets.size(); ++tab) {
    if (sheets[tab] == shownSheet_) ParaTabControl->SetTabIndex(static_cast<int>(tab));
  }
}

void TMainForm::Exit1Click() {
  // No tick may run while the window closes.
  Timer1->stop();
  close();
}

void TMainForm::About1Click() {
  dialogs_.ShowMessage(this, "Ver " + QString::fromLatin1(kProgramVersion.data(),
                                                          qsizetype(kProgramVersion.size())));
}

void TMainForm::Setup_ParametersClick() {
  SharedState& state = context_.State;
  state.EnterParameterMode();
  Timer1->stop();
  Plot->setVisible(false);
  for (std::uint16_t sheet = 0; sheet <= 9; ++sheet) context_.Values.ClearPendingWrites(sheet);
  struct Identified {
    bool known = false;
    std::uint16_t model = 0;
  };
  auto identified = std::make_shared<Identified>();
  session_->StartOnStore(
      "Reading the drive's settings",
      [identified](SessionLink& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        identified->model = IdentifyDriveModel(drive.link, store);
        identified->known = true;
        RefreshParameterSheet(drive.link, store, qalt::SheetOfTab(identified->model, 0));
      },
      Reported([this, identified](std::exception_ptr error) {
        // An unknown model keeps the code and tabs it had; a failed sheet read shows the tabs.
        if (identified->known) {
          context_.State.DriveModel = identified->model;
          ApplyTabLayout();
          ParaTabControl->SetTabIndex(0);
        }
        if (error) {
          SelectTabOfShownSheet();
          std::rethrow_exception(error);
        }
        SetWriteStatus(QString());
        ShowSheet(SheetOfTab());
        ParaTabControl->setVisible(true);
      }));
}

void TMainForm::OnTabChanged() {
  grdPnxxxSheet->SetEditing(false);
  if (!session_->Busy()) {
    ParaTabControlChange();
    return;
  }
  // After the running job, and only if the grid still shows another sheet than the tab's.
  session_->WhenIdle("tab change", [this] {
    if (SheetOfTab() != shownSheet_) ParaTabControlChange();
  });
}

void TMainForm::ParaTabControlChange() {
  grdPnxxxSheet->SetEditing(false);
  if (!context_.State.InParameterMode()) return;
  const std::uint16_t sheet = SheetOfTab();
  ReadpmForm->show();
  ReadpmForm->raise();
  session_->StartOnStore(
      "Reading " + ParaTabControl->Tabs()->tabText(ParaTabControl->TabIndex()),
      [sheet](SessionLink& drive, ValueStore& store) {
        drive.flags.EnterParameterMode();
        drive.delay(5);
        RefreshParameterSheet(drive.link, store, sheet);
      },
      Reported([this, sheet](std::exception_ptr error) {
        ReadpmForm->hide();
        if (error) {
          // The grid still shows the sheet before: the tab bar says so again.
          SelectTabOfShownSheet();
          std::rethrow_exception(error);
        }
        if (sheet <= 9) ShowSheet(sheet);
      }));
}

void TMainForm::ApplyTabLayout() {
  QStringList captions;
  for (const int sheet : SheetsOfModel(context_.State.DriveModel)) {
    captions << QString::fromStdString(SheetCaption(sheet));
  }
  ParaTabControl->SetTabs(captions);
}

std::uint16_t TMainForm::SheetOfTab() const {
  return qalt::SheetOfTab(context_.State.DriveModel, ParaTabControl->TabIndex());
}

void TMainForm::ShowProgress(ProgressForm& form) {
  progress_ = &form;
  form.ProgressBar1->setValue(0);
  form.btnCancel->setEnabled(true);
  // Over the middle of the main window, never over its menu.
  form.move(geometry().center() - form.rect().center());
  form.show();
  form.raise();
}

void TMainForm::HideProgress() {
  if (progress_) progress_->hide();
  progress_ = nullptr;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  closed_ = true;
  // A running job stops after its exchange in flight; the port is closed on the session's thread.
  session_->Shutdown();
  HideProgress();
  ReadpmForm->hide();
  emit Closed();
}

}  // namespace qalt
