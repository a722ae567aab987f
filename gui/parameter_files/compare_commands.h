// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/connection_epoch.h"
#include "gui/widgets/status_message.h"
#include "operations/selected_writes.h"
#include "parameter_files/parameter_comparison.h"
#include "values/value_store.h"

class QWidget;

namespace qalt {

class DriveSession;
class GridEditing;
class ProgressForm;
class SheetTabBar;
class TCompareForm;
class TSavePmForm;
class UserDialogs;
struct FileFilter;
struct SharedState;

// What Compare with File needs of the window it runs from.
class CompareCommandsHost {
 public:
  // A passing message in the status bar, for `timeoutMs` milliseconds.
  virtual void SayInStatusBar(WindowText message, int timeoutMs) = 0;
  // The tabs go while the drive is read, unless the grid shows a sheet.
  virtual SheetTabBar& Tabs() = 0;
  // The progress window of the read, the one Save shows.
  virtual TSavePmForm* SavePmForm() const = 0;
  virtual FileFilter OpenDialog1() const = 0;
  virtual GridEditing* Editing() const = 0;
  virtual std::uint16_t ShownSheet() const = 0;
  virtual void ShowSheet(std::uint16_t sheet) = 0;
  // Runs a command that needs the drive and the session idle, as the menu's commands run.
  virtual void RunDriveCommand(const QString& key, const WindowText& caption,
                               const std::function<void()>& command) = 0;

 protected:
  ~CompareCommandsHost() = default;
};

// File > Compare with File...: the drive's parameters read as Save reads them, set beside a
// checked parameter file, and the differences the user picks written to the drive.
class CompareCommands {
  Q_DECLARE_TR_FUNCTIONS(CompareCommands)

 public:
  // What the comparison uses of the program: the drive, the mode flags and the language of the
  // sheets, and the window the dialogs, the compare window and the progress window belong to.
  struct Services {
    DriveSession& session;
    UserDialogs& dialogs;
    QWidget* window;
    SharedState& state;
  };

  CompareCommands(const Services& services, CompareCommandsHost& form);
  ~CompareCommands();

  // Asks for a file and checks it whole, then reads the drive and shows what differs.
  void Compare();
  // The same with the file at `path`.
  void CompareFile(const QString& path);
  // File > Compare Files...: asks for two files, checks each whole and shows what differs
  // between them, in the same window, with nothing to write.
  void CompareFiles();
  // Writes the chosen file values to the drive, one parameter at a time in ascending order, each
  // only while the drive still holds the value the comparison showed.
  void WriteSelected(const ChosenWrites& chosen);
  // A new connection, or the same one back after it was lost: the drive behind it may hold other
  // values than the comparison read, so nothing is written until the user compares again.
  void ConnectionChanged();
  // The descriptions of the compare window follow the window language.
  void LanguageChanged();
  // Hides the progress window of the running read, if any.
  void HideProgress();

  TCompareForm* Form() const { return window_.get(); }

 private:
  // The job of WriteSelected, once the drive is free; not started when the comparison it was
  // chosen from is no longer the one shown or the connection changed since.
  void StartWrites(const ChosenWrites& chosen, std::uint64_t comparison);
  // Whether the comparison was read on an earlier connection than the current one.
  bool Stale() const;
  void ReadAndCompare(const QString& fileName, std::vector<CheckedRecord> file);
  // Sets the file beside the live store again and shows what still differs.
  void ShowDifferences();
  // The sheet on screen shows the values just read or written.
  void ShowSheetAgain();

  Services services_;
  CompareCommandsHost& form_;
  std::unique_ptr<TCompareForm> window_;
  ProgressForm* progress_ = nullptr;
  QString fileName_;
  std::vector<CheckedRecord> file_;
  // The drive's values as the compare read them, with what was written and read since.
  ValueStore driveValues_{CatalogueValueSets()};
  // The connection the shown comparison was read on; its writes are decided there.
  ConnectionEpoch comparedIn_ = kNoConnection;
  // Counts the comparisons shown, so a write queued for one never runs for the next.
  std::uint64_t comparison_ = 0;
};

}  // namespace qalt
