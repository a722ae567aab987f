// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "core/delay.h"
#include "core/shared_state.h"
#include "protocol/tmscomm.h"

namespace qalt {

// Opens the port and probes the drive with a read request of Pn901 until it answers or ten
// probes went unanswered. Shared by the Connect dialog and qaltctl.
class DriveConnector {
 public:
  static constexpr std::int16_t kProbeLimit = 10;
  static constexpr std::uint32_t kProbeWaitMs = 40;

  DriveConnector(TMSComm& comm, SharedState& state, Delay& delay);

  // Called when a probe is answered (the Connect dialog enables the monitor menu item here).
  void SetOnAnswer(std::function<void()> onAnswer) { onAnswer_ = std::move(onAnswer); }
  // Called when the probes time out, before the link state is reset and the port closed (the
  // Connect dialog says "Connection time out" here).
  void SetOnTimeOut(std::function<void()> onTimeOut) { onTimeOut_ = std::move(onTimeOut); }

  // While `*stop` is set no further probe goes out, and the probe out gives up its wait: a search
  // for drives that was called off gives up at once instead of after ten probes. Null for none.
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

  // How long each probe waits for an answer; kProbeWaitMs unless a slow link needs more.
  void SetProbeWaitMs(std::uint32_t waitMs) { probeWaitMs_ = waitMs; }

  // Opens the port. Throws SerialPortError when it cannot be opened.
  void OpenPort();

  // One probe: 1 when any character came back within the wait, -1 when none did.
  std::int16_t ProbeDrive();

  // What came back to the probe that was answered: a whole reply, or the start of one from a
  // drive slower than the probe's wait.
  const std::string& Answer() const { return answer_; }

  // Probes until the drive answers (true) or the probe limit is reached or the stop flag is set
  // (false). Then LinkState and ProbeFailures go back to 0 and the port is closed.
  bool ProbeUntilAnswered();

 private:
  bool Stopped() const;
  // The probe's wait, cut short when the stop flag is set.
  void AwaitProbeAnswer();

  TMSComm& comm_;
  SharedState& state_;
  Delay& delay_;
  std::function<void()> onAnswer_;
  std::function<void()> onTimeOut_;
  const std::atomic<bool>* stop_ = nullptr;
  std::uint32_t probeWaitMs_ = kProbeWaitMs;
  std::string answer_;
};

}  // namespace qalt
