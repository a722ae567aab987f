// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdint>

#include "gui/widgets/status_message.h"

class QWidget;

namespace qalt {

class ConnectionWatch;
class DriveSession;
class GridEditing;
class SheetTabBar;
class UserDialogs;
class ValueStore;
struct SharedState;

// What Parameter > Settings and the choice of a tab need of the window that shows the sheets.
class ParameterCommandsHost {
 public:
  virtual SheetTabBar& Tabs() = 0;
  // Whether a cell of the grid may open an editor.
  virtual void SetGridEditing(bool on) = 0;
  // The "reading" window shown while a tab's sheet is read.
  virtual void ShowReadingWindow(bool shown) = 0;
  virtual GridEditing* Editing() const = 0;
  // The monitor stops polling and its plot goes: the window shows parameters again.
  virtual void StopMonitor() = 0;
  virtual std::uint16_t ShownSheet() const = 0;
  virtual void ShowSheet(std::uint16_t sheet) = 0;
  virtual void SetWriteStatus(const QString& text) = 0;
  virtual void RefuseWhileDisconnected(const WindowText& command) = 0;

 protected:
  ~ParameterCommandsHost() = default;
};

// Parameter > Settings and the choice of a tab: which drive model answers, which sheet tabs it
// has, and the read of the sheet behind the chosen tab.
class ParameterCommands {
  Q_DECLARE_TR_FUNCTIONS(ParameterCommands)

 public:
  // What the commands use of the program: the drive, the mode flags and the drive model, the
  // store, and the window the error boxes belong to.
  struct Services {
    DriveSession& session;
    const ConnectionWatch& connection;
    UserDialogs& dialogs;
    QWidget* window;
    SharedState& state;
    ValueStore& values;
  };

  ParameterCommands(const Services& services, ParameterCommandsHost& form);

  // Identifies the drive model from Pn000, shows its sheet tabs and reads the first sheet.
  void ReadParameterSettings();
  // A tab was chosen: its sheet is read now, or after the running job if the grid still shows
  // another sheet by then.
  void TabChosen();
  // Reads the sheet behind the selected tab and shows it.
  void ReadSheetOfTab();
  // Parameter > Read Sheet Again: reads the sheet on screen from the drive once more. Nothing in
  // monitor mode, nor before Parameter > Settings has shown the sheets.
  void ReadSheetAgain();
  // After a reconnection: reads the sheet on screen again, quietly. If that fails, it is not
  // tried again after the next reconnection until a read of a sheet has succeeded, so that a
  // drive that stops answering at one parameter does not loop between reconnecting and
  // reading; the user's own read of a tab then says what failed.
  void ReadShownSheetAgain();

 private:
  Services services_;
  ParameterCommandsHost& form_;
  bool rereadFailed_ = false;
};

}  // namespace qalt
