/*
 * Runs the main window: the Settings command identifies the drive, and its parameters then appear
 * sheet by sheet in one grid under a row of tabs. A tab picks its sheet through the drive model in
 * the shared state; RefreshSheet reads over the link into the value store and ShowSheet draws the
 * result. Exchanges must not overlap, so driveBusy_ turns commands away and postpones tab changes
 * until DriveBusyScope ends. The tabs stay hidden until a first read succeeds.
 */
#include "app/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QSplitter>

#include "app/error_report.h"
#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "catalogue/pm_data_form.h"
#include "commands/progress_form.h"
#include "link/comm_form.h"
#include "monitor/trend_plot.h"
#include "values/grid_editing.h"
#include "values/read_pm_form.h"
#include "values/sheet_refresh.h"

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
    // If even 9 pixels gives a taller cell, the loop ends with 9 still set.
    font.setPixelSize(size);
    if (QFontMetrics(font).height() <= 16) break;
  }
  return font;
}

}  // namespace

// The order of the last three calls matters: FormCreate hands the grid to other forms, so
// CreateComponents must have made it. The menu may come first because its handlers look the grid
// up only when they run.
TMainForm::TMainForm(AppContext& context, UserDialogs& dialogs)
    : QMainWindow(nullptr),
      MSComm1(context.MSComm1),
      OpenDialog1(FileFilter::Parse(kFileFilter)),
      SaveDialog1(FileFilter::Parse(kFileFilter)),
      context_(context),
      dialogs_(dialogs) {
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

// The busy check runs at each click, not here at connection time, so a click during an exchange
// beeps and is dropped rather than queued.
void TMainForm::ConnectDriveCommand(QAction* item, void (TMainForm::*command)()) {
  connect(item, &QAction::triggered, this, Guarded(dialogs_, this, [this, command] {
            // A second exchange started inside another command's wait would take its reply.
            if (driveBusy_) {
              QApplication::beep();
              return;
            }
            // An entry the user has not confirmed with Enter is dropped, never delivered.
            grdPnxxxSheet->DropEntry();
            (this->*command)();
          }));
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
  // Leaving pause redraws the plot from MonitorLog; entering it needs nothing here.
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
}

// Editing must exist before ConnectGridEvents, whose handlers dereference it without a check.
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
    // Errors are caught here, inside the grid's callback, instead of passing up through the grid's
    // own event handling.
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

// The pending writes go on after the fill, which would otherwise draw over them. shownSheet_
// records what the grid really holds, and a failed read uses it to put the tab bar back.
void TMainForm::ShowSheet(std::uint16_t sheet) {
  PmDataForm->FillSheet(sheet);
  Editing->ShowPendingWrites(sheet);
  shownSheet_ = sheet;
  // The current cell may be the same one on a different parameter: decide its editing afresh.
  grdPnxxxSheet->SelectCurrentCellAgain();
}

// With sheets 0, 2 and 5 in the model's list and sheet 5 in the grid, this selects tab 2. A sheet
// the current model does not list leaves the tab bar as it is.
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
  dialogs_.ShowMessage(this, "Ver 1.06");
}

// The model has to be known before the tabs are laid out, since both their captions and the sheet
// behind each index depend on it. The tab area is made visible last, so a failure on the first
// attempt leaves it hidden.
void TMainForm::Setup_ParametersClick() {
  SharedState& state = context_.State;
  state.EnterParameterMode();
  Timer1->stop();
  Plot->setVisible(false);
  // Writes still pending belong to the session before this one; they are forgotten before the
  // drive is identified, so they go even when that step throws.
  for (std::uint16_t sheet = 0; sheet <= 9; ++sheet) context_.Values.ClearPendingWrites(sheet);
  state.DriveModel = IdentifyDriveModel(context_.Link, context_.Values);
  ApplyTabLayout();
  ParaTabControl->SetTabIndex(0);
  try {
    RefreshSheet();
  } catch (...) {
    // The tab bar already stands at tab 0 while the grid still holds the earlier sheet, so the two
    // are matched again before the error travels on to the guard around the command.
    SelectTabOfShownSheet();
    throw;
  }
  SetWriteStatus(QString());
  ShowSheet(0);
  ParaTabControl->setVisible(true);
}

void TMainForm::OnTabChanged() {
  if (driveBusy_) {
    // Not inside the other command's wait: its exchanges would interleave with this one's.
    grdPnxxxSheet->SetEditing(false);
    // A flag is enough: the tab bar has already moved, and the later run asks it for the current
    // tab. Several changes during one wait therefore end in a single read, of the last tab chosen.
    tabChangeDeferred_ = true;
    return;
  }
  ParaTabControlChange();
}

// Editing is switched off even outside parameter mode, where the rest is skipped and nothing is
// read from the drive.
void TMainForm::ParaTabControlChange() {
  grdPnxxxSheet->SetEditing(false);
  if (!context_.State.InParameterMode()) return;
  DriveBusyScope busy(*this);
  // Hides the window on both the normal way out and a throw. Being declared after the busy scope,
  // it is destroyed first, so the window is gone before the link counts as free.
  struct ReadingWindow {
    QWidget* window;
    ~ReadingWindow() { window->hide(); }
  } reading{ReadpmForm.get()};
  ReadpmForm->show();
  ReadpmForm->raise();
  ReadpmForm->repaint();  // painted before the reads, which let no window message through
  Delay(5);
  const std::uint16_t sheet = SheetOfTab();
  try {
    RefreshSheet();
  } catch (...) {
    // The grid still shows the sheet before: the tab bar says so again.
    SelectTabOfShownSheet();
    throw;
  }
  // A number above 9 leaves the grid and shownSheet_ unchanged.
  if (sheet <= 9) ShowSheet(sheet);
}

// Tabs follow the order of SheetsOfModel, so a tab's index is also its position in that list.
// SelectTabOfShownSheet relies on this.
void TMainForm::ApplyTabLayout() {
  QStringList captions;
  for (const int sheet : SheetsOfModel(context_.State.DriveModel)) {
    captions << QString::fromStdString(SheetCaption(sheet));
  }
  ParaTabControl->SetTabs(captions);
}

std::uint16_t TMainForm::SheetOfTab() const {
  // The qualifier is needed: inside the class the plain name finds this member, not the free
  // function.
  return qalt::SheetOfTab(context_.State.DriveModel, ParaTabControl->TabIndex());
}

void TMainForm::RefreshSheet() {
  qalt::RefreshSheet(context_.Link, context_.Values, context_.State, ParaTabControl->TabIndex());
}

// The flag is not a count. An inner scope would clear it while the outer one was still exchanging,
// so scopes must not be nested.
DriveBusyScope::DriveBusyScope(TMainForm& form) : form_(form) {
  form_.driveBusy_ = true;
}

// The link is released first; a tab change held back in the meantime is then posted once. The form
// is the timer's context object, so the call is dropped if the form is destroyed before it is due.
DriveBusyScope::~DriveBusyScope() {
  form_.driveBusy_ = false;
  if (!form_.tabChangeDeferred_) return;
  form_.tabChangeDeferred_ = false;
  // Run it from the event loop, not from here: it reads from the drive and may throw.
  QTimer::singleShot(0, &form_, Guarded(form_.dialogs_, &form_, [form = &form_] {
                       // Checked when the event runs, since things may have moved on by then: the
                       // user may be back on the tab of the sheet in the grid, which needs no
                       // read, or another command may hold the link.
                       const bool sheetIsStale = form->SheetOfTab() != form->shownSheet_;
                       if (!form->driveBusy_ && sheetIsStale) form->ParaTabControlChange();
                     }));
}

// The base class decides first, so a refused close neither sets closed_ nor emits Closed.
void TMainForm::closeEvent(QCloseEvent* event) {
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  closed_ = true;
  emit Closed();
}

}  // namespace qalt
