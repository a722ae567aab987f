// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

#include "gui/app/command_gate.h"
#include "gui/widgets/status_message.h"

class QWidget;

namespace qalt {

class ConnectionWatch;
class DriveSession;
class StatusPanels;
class StringGrid;
class UserDialogs;

// Runs the menu's commands as CommandGate decides, and says in the status bar why one did not
// run. The texts keep the main window's translation context, where they have always been.
class CommandRunner {
 public:
  struct Services {
    DriveSession& session;
    const ConnectionWatch& connection;
    UserDialogs& dialogs;
    // The window a held command's error box belongs to.
    QWidget* window;
    StatusPanels& status;
    // Its open entry is dropped before a command that needs the drive or the session.
    StringGrid& grid;
  };

  explicit CommandRunner(const Services& services) : services_(services) {}

  // Runs `command` as `needs` says: an entry not confirmed with Enter is dropped first; without
  // a drive it is refused; while another job runs it is refused, or follows a job that is short
  // (a monitor poll or a reconnection attempt). `key` names it in the queue, `caption` to the
  // user.
  void Run(const QString& key, const WindowText& caption, CommandGate::Needs needs,
           const std::function<void()>& command);
  // Says in the status bar why a command that needs the drive was not started.
  void RefuseWhileDisconnected(const WindowText& command);

 private:
  void RefuseWhileBusy(const WindowText& command);
  // Says in the status bar why a command clicked before a reconnection did not run after it.
  void RefuseAfterReconnection(const WindowText& command);

  Services services_;
};

}  // namespace qalt
