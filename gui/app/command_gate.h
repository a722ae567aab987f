// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/connection_epoch.h"

namespace qalt {

// When a menu command may run: the rule alone, without the window, the drive or the session, so
// that every situation it tells apart can be tried on its own.
class CommandGate {
 public:
  // What a command needs before it may run.
  struct Needs {
    // A connected drive: refused without one.
    bool drive = false;
    // No other job of the session: held off while one runs.
    bool idle = false;
  };
  // What the window sees when the command is chosen.
  struct Situation {
    // The connection is open and its drive answers.
    bool connected = false;
    // The connection is there but its drive is not: a reconnection attempt comes again and again.
    bool reconnecting = false;
    // A job of the drive session runs.
    bool busy = false;
    // The running job is a poll of the online monitor.
    bool monitorPolling = false;
  };
  enum class Verdict {
    // Runs at once; an entry not confirmed with Enter is kept, the command needs nothing.
    RunAnyTime,
    // Runs at once, after dropping an entry not confirmed with Enter.
    Run,
    // Runs once the short job that holds the drive is over, if the drive is still the one
    // connected when it was chosen (StillForTheDriveChosen).
    RunWhenIdle,
    RefuseDisconnected,
    // One job talks to the drive at a time; a command is not queued behind a long one, since by
    // the time it ran the user may no longer want it.
    RefuseBusy,
  };

  explicit CommandGate(Needs needs) : needs_(needs) {}

  Verdict Decide(const Situation& now) const;
  // A command held off by RunWhenIdle, when its turn comes: one that needs the drive runs only on
  // the connection it was chosen in, still open.
  bool StillForTheDriveChosen(bool connected, ConnectionEpoch chosenIn, ConnectionEpoch now) const;

 private:
  Needs needs_;
};

}  // namespace qalt
