// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/drive_connector.h"

#include "protocol/frame.h"

namespace qalt {

// Sends one fixed probe frame over a port until something comes back, the failures reach their
// limit or a stop is seen. ProbeUntilAnswered runs the loop, and ProbeDrive makes one exchange and
// counts its failures in the shared state. Giving up closes the port, so OpenPort must come before
// another round.
DriveConnector::DriveConnector(TMSComm& comm, SharedState& state, Delay& delay)
    : comm_(comm), state_(state), delay_(delay) {}

void DriveConnector::OpenPort() {
  comm_.SetPortOpen(true);
}

std::int16_t DriveConnector::ProbeDrive() {
  comm_.SetInBufferCount(0);
  comm_.SetOutput(kProbeFrame);
  AwaitProbeAnswer();
  answer_ = comm_.Input();
  if (answer_.empty()) {
    ++state_.ProbeFailures;
    return -1;
  }
  if (onAnswer_) onAnswer_();
  return 1;
}

bool DriveConnector::Stopped() const {
  return stop_ != nullptr && stop_->load();
}

void DriveConnector::AwaitProbeAnswer() {
  // A slow link's probe waits seconds: in pieces, so that a stop need not wait them out.
  const std::uint32_t piece = stop_ ? static_cast<std::uint32_t>(kStopLookPeriod.count()) : 0;
  std::uint32_t left = probeWaitMs_;
  while (piece != 0 && left > piece && !Stopped()) {
    delay_(piece);
    left -= piece;
  }
  // Without a stop flag `piece` is 0, the loop is skipped and this one delay is the whole wait.
  if (!Stopped()) delay_(left);
}

bool DriveConnector::ProbeUntilAnswered() {
  const auto stopped = [this] { return Stopped(); };
  for (;;) {
    if (stopped()) break;
    state_.LinkState = ProbeDrive();
    if (state_.LinkState == 1) return true;
    if (state_.ProbeFailures >= kProbeLimit) break;
  }
  if (onTimeOut_ && !stopped()) onTimeOut_();
  state_.LinkState = 0;
  state_.ProbeFailures = 0;
  comm_.SetPortOpen(false);
  return false;
}

}  // namespace qalt
