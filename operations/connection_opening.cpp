// SPDX-License-Identifier: GPL-3.0-or-later
#include "operations/connection_opening.h"

#include <algorithm>
#include <string_view>

#include "protocol/drive_connector.h"
#include "protocol/drive_link.h"
#include "protocol/frame.h"

namespace qalt {
namespace {

// The most probes whose replies may still be on their way, with room for the last one's.
constexpr int kLateRepliesAtMost = DriveConnector::kProbeLimit + 1;

// Whether characters came in within `quiet`: a reply timeout, which may be seconds long, so the
// port is waited on in pieces that each look at the stop flag.
bool InputWithin(TMSComm& port, Clock& clock, std::chrono::milliseconds quiet,
                 const std::atomic<bool>* stop) {
  if (!stop) return port.WaitForInput(quiet);
  const Clock::TimePoint end = clock.Now() + quiet;
  for (;;) {
    if (stop->load()) throw ExchangeCancelled();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - clock.Now());
    if (left.count() <= 0) return false;
    if (port.WaitForInput(std::min(left, kStopLookPeriod))) return true;
  }
}

// A probe counts as answered by any character within its short wait, so a drive slower than
// that leaves replies on their way: the answer to an earlier probe, or the rest of this one's.
// A drive that sent one whole reply to the first probe has nothing more to send.
bool RepliesMayBeUnderWay(std::int16_t unansweredProbes, std::string_view answer) {
  return unansweredProbes > 0 || answer.size() != kReplyLength || answer.back() != '\r';
}

// Late replies are let in and dropped until the line has been quiet for a reply's timeout, so
// that the first read does not take one of them for its own and every read after it the one
// before. A line that never falls quiet is left after as long as that many replies could take.
// A stop ends it at once, with ExchangeCancelled.
void DropLateReplies(TMSComm& port, Clock& clock, std::chrono::milliseconds quiet,
                     const std::atomic<bool>* stop) {
  const Clock::TimePoint giveUp = clock.Now() + kLateRepliesAtMost * quiet;
  do {
    port.SetInBufferCount(0);
  } while (InputWithin(port, clock, quiet, stop) && clock.Now() < giveUp);
  port.SetInBufferCount(0);
}

}  // namespace
OpenedConnection OpenConnection(DriveAccess& drive, const PortAddress& port,
                                const std::string& journalPort, Opening opening, bool monitorReads,
                                const std::atomic<bool>* stop) {
  // Without a flag of its own, the opening stops when the link's exchanges are to stop.
  if (!stop) stop = drive.link.StopFlag();
  TMSComm candidate(drive.comm.Factory(), drive.comm.Settings());
  candidate.SetStopFlag(stop);
  candidate.SetPort(port);
  // The same port cannot be opened twice: choosing it again starts over on it.
  if (opening == Opening::Again || candidate.PortName() == drive.comm.PortName()) {
    drive.comm.SetPortOpen(false);
  }
  // The flags of the working connection stay as they are unless the new one is taken.
  const SharedState kept = drive.flags;
  OpenedConnection opened;
  DriveConnector connector(candidate, drive.flags, drive.delay);
  connector.SetStopFlag(stop);
  // A link given more time for its replies (a slow network) gives each probe the same extra
  // time: its answer crosses the same network. At the default, the probe's own 40 ms.
  const auto extra = drive.link.Timeouts().reply - kShortestReplyTimeout;
  connector.SetProbeWaitMs(DriveConnector::kProbeWaitMs +
                           static_cast<std::uint32_t>(std::max<long long>(0, extra.count())));
  connector.OpenPort();
  opened.portOpened = true;
  // Every attempt gets the whole series of probes.
  drive.flags.ProbeFailures = 0;
  const bool probeAnswered = connector.ProbeUntilAnswered();
  opened.linkState = drive.flags.LinkState;
  opened.probeFailures = drive.flags.ProbeFailures;
  if (!probeAnswered) {
    drive.flags = kept;
    // Called off, the probes say nothing about the drive.
    if (stop && stop->load()) throw ExchangeCancelled();
    return opened;
  }
  if (RepliesMayBeUnderWay(opened.probeFailures, connector.Answer())) {
    DropLateReplies(candidate, drive.clock, drive.link.Timeouts().reply, stop);
  }
  DriveLink reads(candidate, drive.flags, drive.delay, drive.clock, drive.link.Timeouts());
  reads.SetStopFlag(stop);
  drive.flags.EnterParameterMode();
  try {
    opened.identity = ReadDriveIdentity(reads);
    if (monitorReads) {
      drive.flags.EnterMonitorMode();
      reads.ReadMonitorItem(0);
    }
  } catch (const DriveNotRespondingError& error) {
    drive.flags = kept;
    opened.answeredProbeOnly = true;
    opened.failure = error.what();
    return opened;
  }
  drive.flags = kept;
  drive.flags.LinkState = opened.linkState;
  drive.flags.ProbeFailures = opened.probeFailures;
  drive.comm.AdoptPort(candidate);
  opened.answered = true;
  opened.epoch = drive.link.BeginConnection();
  drive.history.StartConnection(journalPort, opened.identity);
  return opened;
}

}  // namespace qalt
