// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/command_gate.h"

namespace qalt {

CommandGate::Verdict CommandGate::Decide(const Situation& now) const {
  if (!needs_.drive && !needs_.idle) return Verdict::RunAnyTime;
  if (needs_.drive && !now.connected) return Verdict::RefuseDisconnected;
  if (!now.busy) return Verdict::Run;
  // A monitor poll or a reconnection attempt is short and comes again and again: the command
  // follows it rather than being refused nearly every time.
  if (now.reconnecting || now.monitorPolling) return Verdict::RunWhenIdle;
  return Verdict::RefuseBusy;
}

bool CommandGate::StillForTheDriveChosen(bool connected, ConnectionEpoch chosenIn,
                                         ConnectionEpoch now) const {
  return !needs_.drive || (connected && now == chosenIn);
}

}  // namespace qalt
