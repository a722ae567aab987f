// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <vector>

#include "core/connection_epoch.h"
#include "parameter_files/parameter_file_reader.h"
class QWidget;

namespace qalt {

class ConnectionWatch;
class DriveSession;
struct FileFilter;
class ProgressForm;
class SheetTabBar;
class TOpenPmForm;
class TSavePmForm;
class UserDialogs;
class ValueStore;
struct SharedState;

// What Save and Open need of the window they run from.
class FileCommandsHost {
 public:
  // The tabs go while all parameters are moved.
  virtual SheetTabBar& Tabs() = 0;
  virtual TSavePmForm* SavePmForm() const = 0;
  virtual TOpenPmForm* OpenPmForm() const = 0;
  virtual FileFilter OpenDialog1() const = 0;
  virtual FileFilter SaveDialog1() const = 0;
  // File > Back up the drive before Open is checked.
  virtual bool BackupBeforeOpen() const = 0;

 protected:
  ~FileCommandsHost() = default;
};

// File > Save and File > Open: all parameters read from the drive into a .qalt file, and a
// .qalt file written into the drive, each with its progress window.
class FileCommands {
  Q_DECLARE_TR_FUNCTIONS(FileCommands)

 public:
  // What Save and Open use of the program: the drive and its port, the mode flags, the store,
  // and the window the dialogs and the progress windows belong to.
  struct Services {
    DriveSession& session;
    const ConnectionWatch& connection;
    UserDialogs& dialogs;
    QWidget* window;
    SharedState& state;
    ValueStore& values;
  };

  FileCommands(const Services& services, FileCommandsHost& form);

  // Reads every parameter, then asks where to write the file.
  void Save();
  // Asks for a file, checks it, then writes its values to the drive.
  void Open();
  // Hides the progress window of the running Save or Open, if any.
  void HideProgress();

 private:
  // Shows a progress window for a job and moves its bar with the job's progress; Cancel stops it.
  void ShowProgress(ProgressForm& window);
  // Whether an upload of a file chosen in connection `chosenIn` may not start now, because the
  // drive is away or another connection began since; then the user has been told so.
  bool RefusedUpload(ConnectionEpoch chosenIn);
  // Whether the upload may go on: it would leave values outside the limits that follow Pn904
  // (a file that lowers Pn904, or a drive's Pn904 below a file's speeds) only once the user
  // says so.
  bool AcceptedOutsideSpeedLimits(const std::vector<CheckedRecord>& records);

  Services services_;
  FileCommandsHost& form_;
  // The progress window of the running Save or Open.
  ProgressForm* progress_ = nullptr;
};

}  // namespace qalt
