// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/shared_state.h"
#include "gui/editing/grid_editing.h"
#include "gui/widgets/user_dialogs.h"
#include "parameter_files/edited_parameter_file.h"

namespace qalt {

class StringGrid;
class TabControl;
class TPmDataForm;

// A parameter file opened without a drive, in a window of its own: the sheets of the drive model
// its Pn000 names, edited with the grid's masks, rules and messages, the limits that follow Pn904
// taken from the file's own Pn904. Entries are kept, marked, in the file's own store until File >
// Save writes the file. The window has no drive session and its values belong to no connection:
// nothing typed here reaches a drive except through Compare with Drive, after the file is saved,
// and the user's choice there.
class TFileEditForm final : public QMainWindow, public GridEditingHost {
  Q_OBJECT

 public:
  // `language` is the sheets' language, read at every draw.
  TFileEditForm(UserDialogs& dialogs, const std::int32_t& language);
  ~TFileEditForm() override;

  // Reads `path` (refused files raise ParameterFileError and change nothing), then puts it in
  // place of the file shown once that one's changes are saved or given up. False when the user
  // kept the file shown.
  bool OpenFile(const QString& path);
  // Asks about changes not saved yet: true once they are saved or given up, or when there are
  // none; false when the user wants to keep working on them.
  bool ReleaseFile();
  bool HasFile() const { return file_ != nullptr; }
  // The file's path as the user chose it; empty without a file.
  QString FilePath() const;
  bool Modified() const { return file_ && file_->Modified(); }

  // File > Save and File > Save As...; a file that cannot be written raises FileWriteError and
  // keeps its marks. A file changed on disk since it was read or saved here is not written over
  // unasked: Save asks to reload it, to overwrite it or to cancel. True once the window's file
  // is the one on disk, saved or reloaded.
  bool Save();
  void SaveAs();
  // Asks about a file changed on disk, as the window does when it is activated; once per change
  // answered with Cancel.
  void CheckFileOnDisk();
  // Shows the sheet of another tab, from the file's store: nothing is read.
  void ShowSheetOfTab();

  // A menu item by its object name ("SaveFile"); throws when there is none.
  QAction* Action(const char* name) const;
  TabControl* Tabs() const { return tabs_; }
  StringGrid* SheetGrid() const { return grid_; }
  GridEditing* Editing() const { return editing_.get(); }
  std::uint16_t ShownSheet() const override { return shownSheet_; }

  // File > Compare with Drive: offered while a drive is connected, for the file as saved.
  void SetDriveConnected(bool connected);
  std::function<void(const QString& path)> OnCompareWithDrive;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // What the grid's editing asks of its window.
  StringGrid& Grid() override { return *grid_; }
  ValueStore& Values() override { return file_->Values(); }
  void SetWriteStatus(const QString& text) override;
  bool AwaitsRestart(std::uint16_t) const override { return false; }
  void EntryKept() override { ShowTitle(); }

  void CreateMenu();
  void Retranslate();
  void ConnectGridEvents();
  void ShowFile(std::unique_ptr<EditedParameterFile> file);
  void ShowSheet(std::uint16_t sheet) override;
  // The file's name and the mark of unsaved changes in the title bar.
  void ShowTitle();
  void CompareWithDrive();
  // The question about the file changed on disk, and the reload it may choose.
  UserDialogs::ChangedOnDisk AskAboutDisk();
  void Reload();
  // Save's write, asking nothing.
  void WriteFile();

  UserDialogs& dialogs_;
  const std::int32_t& language_;
  // Always parameter mode: a file has no monitor.
  SharedState state_;
  std::unique_ptr<EditedParameterFile> file_;
  QString path_;
  TabControl* tabs_ = nullptr;
  StringGrid* grid_ = nullptr;
  QLabel* pathLabel_ = nullptr;
  std::unique_ptr<TPmDataForm> pmData_;
  std::unique_ptr<GridEditing> editing_;
  std::uint16_t shownSheet_ = kNoSheet;
  bool driveConnected_ = false;
  // The bytes on disk the user last chose Cancel for, so that activating the window does not
  // ask again until the file changes once more.
  std::optional<std::optional<std::string>> diskLeftAlone_;
  bool askingAboutDisk_ = false;
};

}  // namespace qalt
