// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/drive_connection.h"

#include <iostream>

#include "cli/failures.h"
#include "operations/connection_opening.h"
#include "serial/port_factory.h"
#include "values/parameter_number.h"

namespace qalt::cli {

// Wires a port name, a clock and an application context together, then opens the connection and
// keeps who answered. The constructor sets the timeout, the address and the history; Connect and
// Reconnect both go through Open, which turns a failed opening into an exception. With a journal,
// a sink appends each record and prints a failure instead of throwing; the sink holds the bare
// pointer, so the journal must outlive its use.
DriveConnection::DriveConnection(const std::string& port, JournalWriter* journal,
                                 std::chrono::milliseconds replyTimeout)
    : port_(port), context_(clock_, MakePortFactory(clock_)) {
  context_.Link.SetReplyTimeout(replyTimeout);
  context_.MSComm1.SetPort(PortAddressOf(port));
  context_.History.StartConnection(port);
  if (!journal) return;
  context_.History.SetNow(JournalTimeNow);
  context_.History.SetSink([journal](const WriteRecord& record) {
    if (const std::optional<CoreMessage> failure = journal->Append(record)) {
      std::cerr << "qaltctl: " << failure->English() << '\n';
    }
  });
}

void DriveConnection::Connect() {
  // Both must hold: a link state of 1 with the port closed still leads to a new opening.
  if (context_.ExchangeFlags.LinkState == 1 && context_.MSComm1.PortOpen()) return;
  Open(Opening::Chosen);
}

void DriveConnection::Reconnect() {
  context_.ExchangeFlags.LinkState = 0;
  context_.ExchangeFlags.ProbeFailures = 0;
  Open(Opening::Again);
}

std::string DriveConnection::Model() const {
  return CheckedValueText(kModelParameter, identity_.model);
}

DriveAccess DriveConnection::Access(std::function<void(int position)> progress) {
  return {context_.Link,          clock_,         context_.Connector, context_.MSComm1,
          context_.ExchangeFlags, context_.delay, context_.History,   std::move(progress)};
}

void DriveConnection::Open(Opening opening) {
  DriveAccess drive = Access();
  const OpenedConnection opened = OpenConnection(drive, PortAddressOf(port_), port_, opening);
  // Tested first, so a drive that answered the probe is not reported as a time-out.
  if (opened.answeredProbeOnly) throw DriveNotRespondingError(opened.failure);
  if (!opened.answered) throw ConnectionTimeOutError();
  // A failed opening has thrown by now and leaves the earlier identity in place.
  identity_ = opened.identity;
  // What a command writes it was given for the drive it reached first.
  if (decidedIn_ == kNoConnection) decidedIn_ = opened.epoch;
}

}  // namespace qalt::cli
