// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "protocol/serial_backend.h"
#include "sim/drive_simulator.h"

namespace qalt {

// A serial port with a simulated drive on the other end, in the same process: the demo drive
// and the transport of every test that talks to a drive. Replies become readable when they
// would have arrived on a real line, on the injected clock, so a ManualClock runs a timeout in
// no time.
class SimulatedSerialBackend : public SerialBackend {
 public:
  // With `paceAtWireRate` the request and the reply each take their time on the line and the
  // reply arrives character by character; without it a reply is there as soon as the drive
  // gives it, after any latency of the fault plan.
  SimulatedSerialBackend(DriveSimulator& drive, Clock& clock, bool paceAtWireRate = false);

  void Open(const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override { return open_; }

  void Write(std::string_view bytes) override;
  std::size_t BytesAvailable() override;
  std::string ReadAll() override;
  void DiscardInput() override;
  bool WaitForReadyRead(std::chrono::milliseconds timeout) override;

  // The cable is pulled: from now on the port is closed and every Write, wait and Open throws
  // SerialPortError("Serial port lost").
  void Disconnect();

 private:
  struct ArrivingCharacter {
    Clock::TimePoint due;
    char character;
  };

  void ThrowUnlessOpen() const;
  void Schedule(const DriveReply& reply, Clock::TimePoint requestEnd);
  // Moves every character due by `now` into the receive buffer; returns how many arrived.
  std::size_t DeliverDue(Clock::TimePoint now);

  DriveSimulator& drive_;
  Clock& clock_;
  bool pace_;
  LineSettings settings_;
  bool open_ = false;
  bool lost_ = false;
  std::deque<ArrivingCharacter> arriving_;
  std::string received_;
  // When the line in each direction has finished with what was put on it before.
  Clock::TimePoint transmitFreeAt_{};
  Clock::TimePoint receiveFreeAt_{};
};

}  // namespace qalt
