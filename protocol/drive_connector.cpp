// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/drive_connector.h"

#include "protocol/frame.h"

namespace qalt {

DriveConnector::DriveConnector(TMSComm& comm, SharedState& state, Delay& delay)
    : comm_(comm), state_(state), delay_(delay) {}

void DriveConnector::OpenPort() {
  comm_.SetPortOpen(true);
}

std::int16_t DriveConnector::ProbeDrive() {
  comm_.SetInBufferCount(0);
  comm_.SetOutput(kProbeFrame);
  delay_(probeWaitMs_);
  answer_ = comm_.Input();
  if (answer_.empty()) {
    ++state_.ProbeFailures;
    return -1;
  }
  if (onAnswer_) onAnswer_();
  return 1;
}

bool DriveConnector::ProbeUntilAnswered() {
  const auto stopped = [this] { return stop_ != nullptr && stop_->load(); };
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
