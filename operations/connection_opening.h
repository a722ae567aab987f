// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <string>

#include "core/connection_epoch.h"
#include "operations/drive_access.h"
#include "protocol/drive_identity.h"
#include "protocol/tmscomm.h"

namespace qalt {

// How a connection came to be: one the user chose, or the same port found again after a loss.
enum class Opening { Chosen, Again };

struct OpenedConnection {
  // The chosen port was opened, whatever the probes found.
  bool portOpened = false;
  // The drive answered the probe and then the reads of its identity.
  bool answered = false;
  // The probe was answered but a read of the identity was not: the drive is there but not
  // reachable for exchanges (a garbled line, another device on the port).
  bool answeredProbeOnly = false;
  // Why the read of the identity failed, when the probe was answered but that read was not.
  std::string failure;
  ConnectionEpoch epoch = kNoConnection;
  DriveIdentity identity;
  // What the probes left: the flags the window shows (LinkState 1 and the unanswered probes
  // before the answer, or 0 and 0 after a time-out).
  std::int16_t linkState = 0;
  std::int16_t probeFailures = 0;
};

// Opens `port` on a control of its own, probes the drive (ten unanswered probes give up) and
// reads its identity; only then does the session's control let go of the port it had and take
// the new one, a new connection epoch begins, and the history starts afresh under `journalPort`.
// Until then the working connection, if any, stays as it was. Runs where the link's exchanges
// run: the drive session's thread in the window.
// Throws SerialPortError when the port cannot be opened. Opening::Again closes the control's
// port first: it is the same, lost one, which may not be opened twice.
// With `monitorReads` the drive must also answer a read of a monitor item: the reads a running
// monitor goes on with. While `*stop` is set no probe or read goes out, and whatever waits (the
// port's opening, a probe, the wait for late replies, a read) gives up: ExchangeCancelled is
// thrown, with the working connection as it was. Without `stop`, the link's stop flag counts.
OpenedConnection OpenConnection(DriveAccess& drive, const PortAddress& port,
                                const std::string& journalPort, Opening opening,
                                bool monitorReads = false, const std::atomic<bool>* stop = nullptr);

}  // namespace qalt
