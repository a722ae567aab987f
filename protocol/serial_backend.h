// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "core/core_message.h"

namespace qalt {

// How often a wait that may run long looks whether it is to stop: an exit waits at most this
// long for a job to notice.
inline constexpr std::chrono::milliseconds kStopLookPeriod{50};

// The line settings of the drive link, fixed for the whole run.
struct LineSettings {
  int baudRate = 9600;
  int dataBits = 8;
  char parity = 'N';
  int stopBits = 1;
  std::size_t receiveBufferSize = 1024;
  std::size_t transmitBufferSize = 512;
};

// A port that cannot be opened, or one that went away (a USB adapter pulled out).
class SerialPortError : public CoreError {
 public:
  using CoreError::CoreError;
};

// One byte stream to a drive: a real serial port, or a simulated drive in the same process.
// All calls come from one thread. Write and the wait throw SerialPortError once the port is gone.
class SerialBackend {
 public:
  virtual ~SerialBackend() = default;

  virtual void Open(const LineSettings& settings) = 0;  // throws SerialPortError
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Queues the bytes for sending and returns without waiting for them to leave.
  virtual void Write(std::string_view bytes) = 0;
  // Characters received and not yet read.
  virtual std::size_t BytesAvailable() = 0;
  // Everything received so far; empties the receive buffer.
  virtual std::string ReadAll() = 0;
  // Drops everything received and not yet read.
  virtual void DiscardInput() = 0;
  // Blocks until more characters arrive or the timeout passes, whichever is first. Returns
  // whether characters arrived. Never spins the CPU.
  virtual bool WaitForReadyRead(std::chrono::milliseconds timeout) = 0;

  // While `*stop` is set, a port whose opening waits on the network (a connection, a server's
  // answer) gives up and throws ExchangeCancelled instead of waiting out its time-out. Null for
  // none.
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

 protected:
  bool StopRequested() const { return stop_ != nullptr && stop_->load(); }

 private:
  const std::atomic<bool>* stop_ = nullptr;
};

using SerialBackendPtr = std::unique_ptr<SerialBackend>;

}  // namespace qalt
