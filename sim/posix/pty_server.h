// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// POSIX only. The one part of the project that uses pseudo-terminals, poll() and signals; it
// is built on Unix systems only.

#include <cstddef>
#include <deque>
#include <string>

#include "core/clock.h"
#include "sim/drive_simulator.h"

namespace qalt {

// Serves a simulated drive on a pseudo-terminal, so that any program, this one's own included,
// can open the device path like a serial port with a drive on it.
class PtyServer {
 public:
  // Opens the pseudo-terminal and takes over SIGINT and SIGTERM as the signal to stop.
  // Throws std::system_error when the system has no pseudo-terminal to give.
  PtyServer(DriveSimulator& drive, Clock& clock, bool paceAtWireRate);
  ~PtyServer();
  PtyServer(const PtyServer&) = delete;
  PtyServer& operator=(const PtyServer&) = delete;

  // The device a client opens, such as /dev/pts/3.
  const std::string& DevicePath() const { return devicePath_; }

  // Answers requests until SIGINT or SIGTERM arrives.
  void ServeUntilStopped();

 private:
  struct OutgoingCharacter {
    Clock::TimePoint due;
    char character;
  };

  void TakeInput(Clock::TimePoint now);
  void Schedule(const DriveReply& reply, Clock::TimePoint requestEnd);
  void SendDue(Clock::TimePoint now);

  DriveSimulator& drive_;
  Clock& clock_;
  bool pace_;
  int master_ = -1;
  // Held open for the whole run: without a slave open, reads on the master fail with EIO
  // whenever no client is attached.
  int slave_ = -1;
  std::string devicePath_;
  std::deque<OutgoingCharacter> outgoing_;
  // The request now coming in: when its first character arrived and how many came so far.
  Clock::TimePoint requestStart_{};
  std::size_t requestLength_ = 0;
  // When each direction of the line has finished with what was put on it before.
  Clock::TimePoint inputFreeAt_{};
  Clock::TimePoint outputFreeAt_{};
};

}  // namespace qalt
