// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/parameter_files/file_edit_form.h"

#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <stdexcept>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "gui/sheets/pm_data_form.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/string_grid.h"
#include "gui/widgets/tab_control.h"
#include "gui/widgets/user_dialogs.h"
#include "gui/widgets/whole_file.h"
#include "parameter_files/parameter_file.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

// The parameter files' filter, under the main window's translation of it.
FileFilter ParameterFileFilter() {
  // translate() hands back the English text when no translation is installed, so Parse gets a
  // filter string in either case.
  return FileFilter::Parse(
      QCoreApplication::translate("qalt::TMainForm", "Text Documents (*.qalt)|*.qalt"));
}

}  // namespace

// Builds the window in dependency order. The grid exists before GridEditing is made, because that
// object gets this window as its host and may ask it for the grid. ConnectGridEvents needs
// editing_, and Retranslate comes last because it looks up the menu items CreateMenu made. The
// language is kept as a reference, so its owner must outlive the window.
TFileEditForm::TFileEditForm(UserDialogs& dialogs, const std::int32_t& language)
    : QMainWindow(nullptr), dialogs_(dialogs), language_(language) {
  setObjectName("FileEditForm");
  resize(1024, 720);
  tabs_ = new TabControl(this);
  tabs_->setObjectName("FileTabControl");
  grid_ = new StringGrid;
  grid_->setObjectName("grdFileSheet");
  tabs_->SetPage(grid_);
  setCentralWidget(tabs_);
  pathLabel_ = new QLabel;
  pathLabel_->setObjectName("FilePath");
  statusBar()->addPermanentWidget(pathLabel_);
  editing_ = std::make_unique<GridEditing>(
      GridEditing::Services{
          .session = nullptr, .dialogs = dialogs_, .window = this, .state = state_},
      *this, EntryTarget::File);
  connect(tabs_, &TabControl::Changed, this, Guarded(dialogs_, this, [this] { ShowSheetOfTab(); }));
  CreateMenu();
  ConnectGridEvents();
  Retranslate();
}

// Defaulted here and not in the header, because destroying pmData_ needs the complete type
// TPmDataForm, which the header only declares.
TFileEditForm::~TFileEditForm() = default;

// Makes the items without texts; Retranslate fills them in, finding each by the object name given
// here. A name changed in one place only makes Action() throw.
void TFileEditForm::CreateMenu() {
  QMenu* file = menuBar()->addMenu(QString());
  file->setObjectName("FileMenu");
  const auto item = [&](const char* name, auto command, const QKeySequence& shortcut = {}) {
    QAction* action = file->addAction(QString());
    action->setObjectName(name);
    action->setShortcut(shortcut);
    // The command is captured by value: the connection outlives this function and its local
    // lambda.
    connect(action, &QAction::triggered, this,
            Guarded(dialogs_, this, [this, command] { (this->*command)(); }));
    return action;
  };
  item("SaveFile", &TFileEditForm::Save, QKeySequence::Save);
  item("SaveFileAs", &TFileEditForm::SaveAs, QKeySequence::SaveAs);
  // Stays disabled until SetDriveConnected reports a drive.
  item("CompareWithDrive", &TFileEditForm::CompareWithDrive)->setEnabled(false);
  file->addSeparator();
  QAction* close = file->addAction(QString());
  close->setObjectName("CloseFile");
  close->setShortcut(QKeySequence::Close);
  // Goes through close(), so the menu item and the title bar button both end in closeEvent and its
  // question about unsaved changes.
  connect(close, &QAction::triggered, this, &QWidget::close);
}

// Sets every text that depends on the language, at construction and after each language change.
// The title is included because it has translated words around the file name.
void TFileEditForm::Retranslate() {
  menuBar()->findChild<QMenu*>("FileMenu")->setTitle(tr("&File"));
  Action("SaveFile")->setText(tr("&Save"));
  Action("SaveFileAs")->setText(tr("Save &As..."));
  Action("CompareWithDrive")->setText(tr("Compare with &Drive"));
  Action("CloseFile")->setText(tr("&Close"));
  ShowTitle();
}

void TFileEditForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    Retranslate();
    // The sheet texts follow the language too; an entry not confirmed is dropped.
    if (IsParameterSheet(shownSheet_)) ShowSheet(shownSheet_);
  }
  QMainWindow::changeEvent(event);
}

bool TFileEditForm::event(QEvent* event) {
  // Another program may have written the file while this window was in the background. Asked
  // once the activation is done, not from inside it.
  if (event->type() == QEvent::WindowActivate && file_) {
    // With this window as context, Qt drops the queued call if the window is destroyed first. The
    // file may also be closed before the call runs, which is why CheckFileOnDisk tests file_
    // again.
    QMetaObject::invokeMethod(
        this, [this] { RunReportingErrors(dialogs_, this, [this] { CheckFileOnDisk(); }); },
        Qt::QueuedConnection);
  }
  return QMainWindow::event(event);
}

// findChild searches the whole tree below the menu bar, so it reaches actions owned by the File
// menu. A misspelt name throws here instead of giving the caller a null pointer.
QAction* TFileEditForm::Action(const char* name) const {
  auto* action = menuBar()->findChild<QAction*>(QString::fromLatin1(name));
  if (!action) throw std::logic_error(std::string("The file window has no menu item ") + name);
  return action;
}

void TFileEditForm::ConnectGridEvents() {
  // The handlers capture this reference. It stays good because editing_ is set once, in the
  // constructor, and not replaced afterwards.
  GridEditing& editing = *editing_;
  grid_->OnSelectCell = [this, &editing](int col, int row) {
    RunReportingErrors(dialogs_, this, [&] { editing.grdPnxxxSheetSelectCell(col, row); });
  };
  grid_->OnGetEditMask = [&editing](int col, int row) {
    return editing.grdPnxxxSheetGetEditMask(col, row);
  };
  grid_->OnKeyPress = [&editing](QChar key) { return editing.grdPnxxxSheetKeyPress(key); };
  grid_->OnEntryConfirmed = [this, &editing](int row, const QString& text) {
    RunReportingErrors(dialogs_, this, [&] { editing.EntryConfirmed(row, text); });
  };
  grid_->OnEntryStarted = [&editing](int col, int row) { editing.EntryStarted(col, row); };
  grid_->OnEntryEnded = [&editing] { editing.ForgetEntry(); };
  grid_->OnEntryEdited = [&editing] { editing.EntryEdited(); };
}

void TFileEditForm::SetWriteStatus(const QString& text) {
  // Without a timeout the text stays until another message replaces it or ShowFile clears it,
  // unlike the "Saved" messages, which go after five seconds.
  statusBar()->showMessage(text);
}

QString TFileEditForm::FilePath() const {
  return path_;
}

bool TFileEditForm::OpenFile(const QString& path) {
  // Read first: a file that cannot be opened leaves the one open now, asking nothing.
  auto file = std::make_unique<EditedParameterFile>(FileSystemPath(path));
  const bool sameFile = path == path_;
  // path_ must still name the old file here: with A changed and B chosen, the question names A and
  // Save writes A. Only after that does path_ become B.
  if (!ReleaseFile()) return false;
  // The same file, its changes just saved: what it holds now, not what it held before.
  if (sameFile) file = std::make_unique<EditedParameterFile>(FileSystemPath(path));
  // Set before ShowFile, which takes the path label and the title from it.
  path_ = path;
  ShowFile(std::move(file));
  return true;
}

// Touches nothing on Discard: the caller then replaces or drops file_. On Save the answer is
// Save's own, so a Cancel at its question about the disk also keeps the file, and a failed write
// leaves as an exception.
bool TFileEditForm::ReleaseFile() {
  if (!Modified()) return true;
  switch (dialogs_.AskAboutUnsavedChanges(
      this, tr("%1 has changes that are not saved. Save them?").arg(QFileInfo(path_).fileName()))) {
    case UserDialogs::UnsavedChanges::Save:
      return Save();
    case UserDialogs::UnsavedChanges::Discard:
      return true;
    case UserDialogs::UnsavedChanges::Cancel:
      break;
  }
  return false;
}

// Swaps the file in a fixed order. pmData_ works on the old file's value store and must go before
// file_ is replaced; the new one is made from the new store. While shownSheet_ is kNoSheet, no
// sheet counts as shown.
void TFileEditForm::ShowFile(std::unique_ptr<EditedParameterFile> file) {
  grid_->DropEntry();
  shownSheet_ = kNoSheet;
  pmData_.reset();
  file_ = std::move(file);
  // The remembered bytes belong to the previous reading, so a Cancel given then must not silence a
  // question about this one.
  diskLeftAlone_.reset();
  pmData_ = std::make_unique<TPmDataForm>(file_->Values(), language_, *grid_);
  QStringList captions;
  for (const int sheet : SheetsOfModel(file_->DriveModel())) {
    captions << QString::fromStdString(SheetCaption(sheet));
  }
  {
    // The tabs are made anew; the first sheet is drawn once, below.
    const QSignalBlocker quiet(tabs_);
    tabs_->SetTabs(captions);
    tabs_->SetTabIndex(0);
  }
  // Called directly because the blocked tab signals did not do it.
  ShowSheetOfTab();
  pathLabel_->setText(QDir::toNativeSeparators(path_));
  statusBar()->clearMessage();
  ShowTitle();
}

void TFileEditForm::ShowSheetOfTab() {
  // The tabs outlive a closed file, so a tab change can arrive with no file to show.
  if (!file_) return;
  // The tab number has a meaning only for one drive model: the tabs were made from that model's
  // list of sheets, and the same model turns the number back into a sheet.
  ShowSheet(SheetOfTab(file_->DriveModel(), tabs_->TabIndex()));
}

// Draws the sheet from the file's store. An entry still open is dropped first so that it cannot
// land in a cell of the new sheet. shownSheet_ is set before SheetShown, since ShownSheet()
// answers the editing object from it.
void TFileEditForm::ShowSheet(std::uint16_t sheet) {
  grid_->DropEntry();
  // A "None" the file holds is shown as it is and opens no editor, as on a drive's sheet.
  std::vector<UnreadableValue> unreadable = pmData_->FillSheet(sheet);
  shownSheet_ = sheet;
  editing_->SheetShown(sheet, std::move(unreadable));
  grid_->SelectCurrentCellAgain();
}

void TFileEditForm::ShowTitle() {
  const QString name = file_ ? QFileInfo(path_).fileName() : tr("No file");
  // Qt puts its mark of unsaved changes where "[*]" stands and removes the placeholder otherwise,
  // so translations must keep it.
  setWindowTitle(tr("%1[*] - parameter file, no drive").arg(name));
  setWindowModified(Modified());
}

bool TFileEditForm::Save() {
  if (!file_) return false;
  // Asked on every save, whatever diskLeftAlone_ holds: a Cancel given on activation quiets only
  // the activation question, not the one before a write.
  if (file_->ChangedOnDisk()) {
    switch (AskAboutDisk()) {
      case UserDialogs::ChangedOnDisk::Reload:
        Reload();
        return true;
      case UserDialogs::ChangedOnDisk::Overwrite:
        break;
      case UserDialogs::ChangedOnDisk::Cancel:
        return false;
    }
  }
  WriteFile();
  return true;
}

// If the write raises, nothing below it runs: the title and the marks go on showing the changes as
// unsaved.
void TFileEditForm::WriteFile() {
  file_->Save();
  diskLeftAlone_.reset();
  ShowTitle();
  if (IsParameterSheet(shownSheet_)) editing_->ShowValueMarks(shownSheet_);
  statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path_)), 5000);
}

void TFileEditForm::CheckFileOnDisk() {
  // The queued check can run while the question is open, since its dialog handles events.
  // askingAboutDisk_ keeps a second question from being put on top of the first.
  if (!file_ || askingAboutDisk_ || !file_->ChangedOnDisk()) return;
  // Read before the question: if the file changes again while the user thinks, Cancel remembers
  // the older bytes and the next activation asks again.
  std::optional<std::string> onDisk = file_->ContentOnDisk();
  // The outer optional is empty when no Cancel is remembered; the inner one is empty when the file
  // could not be read at that Cancel. Example: the file is deleted and the user cancels, so an
  // empty inner value is kept. The next activation finds the same and stays silent; once the file
  // is back, its bytes differ and the question returns.
  if (diskLeftAlone_ && *diskLeftAlone_ == onDisk) return;
  switch (AskAboutDisk()) {
    case UserDialogs::ChangedOnDisk::Reload:
      Reload();
      break;
    case UserDialogs::ChangedOnDisk::Overwrite:
      WriteFile();
      break;
    case UserDialogs::ChangedOnDisk::Cancel:
      diskLeftAlone_ = std::move(onDisk);
      break;
  }
}

UserDialogs::ChangedOnDisk TFileEditForm::AskAboutDisk() {
  const QString name = QFileInfo(path_).fileName();
  // Missing content selects the second wording; further down, the loss of changes is mentioned
  // only if there are any.
  QString text = file_->ContentOnDisk()
                     ? tr("%1 was changed on disk since this window read or saved it.").arg(name)
                     : tr("%1 is no longer on disk, or cannot be read.").arg(name);
  text += ' ';
  text += Modified() ? tr("Reload it from disk and lose the changes made here, overwrite it with "
                          "the values of this window, or cancel?")
                     : tr("Reload it from disk, overwrite it with the values of this window, or "
                          "cancel?");
  askingAboutDisk_ = true;
  const auto answer = dialogs_.AskAboutFileChangedOnDisk(this, text);
  askingAboutDisk_ = false;
  return answer;
}

void TFileEditForm::Reload() {
  // A file the reader now refuses raises ParameterFileError and leaves the window as it is.
  ShowFile(std::make_unique<EditedParameterFile>(FileSystemPath(path_)));
}

void TFileEditForm::SaveAs() {
  if (!file_) return;
  const QString chosen = dialogs_.ChooseFileToSave(this, ParameterFileFilter());
  // An empty name means the dialog was cancelled; path, marks and file stay as they are.
  if (chosen.isEmpty()) return;
  const QString target = QString::fromStdString(WithParameterFileExtension(chosen.toStdString()));
  // Comes before path_ changes, so a write that raises leaves the window on its old file.
  file_->SaveAs(FileSystemPath(target));
  path_ = target;
  pathLabel_->setText(QDir::toNativeSeparators(path_));
  ShowTitle();
  if (IsParameterSheet(shownSheet_)) editing_->ShowValueMarks(shownSheet_);
  statusBar()->showMessage(tr("Saved %1").arg(QDir::toNativeSeparators(path_)), 5000);
}

void TFileEditForm::SetDriveConnected(bool connected) {
  // Kept besides the menu item's state, because CompareWithDrive tests it again itself.
  driveConnected_ = connected;
  Action("CompareWithDrive")->setEnabled(connected);
}

void TFileEditForm::CompareWithDrive() {
  if (!file_ || !driveConnected_ || !OnCompareWithDrive) return;
  // Compare reads the file as it is on disk, and may write its values to the drive: only what
  // the user saved.
  if (Modified()) {
    dialogs_.ShowMessage(this, tr("Save %1 first: Compare with Drive compares the file as saved.")
                                   .arg(QFileInfo(path_).fileName()));
    return;
  }
  OnCompareWithDrive(path_);
}

void TFileEditForm::closeEvent(QCloseEvent* event) {
  // Starts as false so that an exception from ReleaseFile, such as a failed write, is reported and
  // the window stays open with its changes.
  bool release = false;
  RunReportingErrors(dialogs_, this, [&] { release = ReleaseFile(); });
  if (!release) {
    event->ignore();
    return;
  }
  // Closed, the file is given up: opened again, it is read afresh.
  grid_->DropEntry();
  // With no sheet shown, a later language change does not draw through pmData_, which goes next,
  // ahead of the store it works on.
  shownSheet_ = kNoSheet;
  pmData_.reset();
  file_.reset();
  // An empty path also makes OpenFile treat the same file as a new one.
  path_.clear();
  QMainWindow::closeEvent(event);
}

}  // namespace qalt
