// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <cstdint>
#include <string>

#include "core/connection_epoch.h"
#include "gui/widgets/status_message.h"

class QWidget;

namespace qalt {

class FindCommands;
class GridEditing;
class UserDialogs;
class WriteHistory;
struct SharedState;

// What Undo, Redo and the restart list need of the window they run from.
class HistoryCommandsHost {
 public:
  // A passing message in the status bar, for `timeoutMs` milliseconds.
  virtual void SayInStatusBar(WindowText message, int timeoutMs) = 0;
  // The writes of this connection: the journal, restart marks, undo.
  virtual WriteHistory& History() const = 0;
  virtual GridEditing* Editing() const = 0;
  // The find field, which selects the row of a parameter written back.
  virtual FindCommands* Finding() const = 0;
  virtual std::uint16_t ShownSheet() const = 0;
  virtual void ShowSheet(std::uint16_t sheet) = 0;
  virtual void SetWriteStatus(const QString& text) = 0;

 protected:
  ~HistoryCommandsHost() = default;
};

// Edit > Undo and Redo, Parameter > Drive restarted, and the list of changes that wait for a
// restart.
class HistoryCommands {
  Q_DECLARE_TR_FUNCTIONS(HistoryCommands)

 public:
  // What the commands use of the program: the message boxes, the window they belong to, and
  // the window language for the restart list.
  struct Services {
    UserDialogs& dialogs;
    QWidget* window;
    const SharedState& state;
  };

  HistoryCommands(const Services& services, HistoryCommandsHost& form);

  // Writes back the value the last accepted edit replaced; asks nothing. Like Redo, it writes
  // only while the drive still holds the value the edit left (read first), and only to the
  // drive of the connection the edit was made over.
  void Undo();
  // Makes the last undone edit again.
  void Redo();
  // The drive was restarted: every change acts now.
  void DriveRestarted();
  // Shows which changes wait for a restart.
  void ShowRestartList();
  // "3 changes take effect after a restart", or nothing.
  QString RestartCountText() const;

 private:
  // Writes `valueText` over `expected`; `done` (marked with QT_TR_NOOP) says what was done, with
  // the name and the value for %1 and %2.
  void Write(std::uint16_t number, const std::string& expected, const std::string& valueText,
             ConnectionEpoch madeIn, const char* cause, const char* done);

  Services services_;
  HistoryCommandsHost& form_;
};

}  // namespace qalt
