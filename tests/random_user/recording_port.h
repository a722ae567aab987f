// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "protocol/serial_backend.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"

namespace qalt::test {

// A write request as one drive took it in: over which connection, and the value the drive held
// just before it. ":P1040032\r" is parameter 104, value text "0032".
struct WriteFrame {
  int connection = 0;
  int drive = 0;
  std::string frame;
  std::uint16_t parameter = 0;
  std::string value;
  std::string driveHeld;
};

// A parameter request frame: ":P" three digits four characters "\r"; a read asks with "????".
bool IsWriteRequest(std::string_view frame);

// One opened connection to a simulated drive: the simulated port, with every request that reaches
// the drive noted (writes with the drive's value before them) and the first reply that comes back
// noted as the drive answering over it.
class RecordingPort final : public SerialBackend {
 public:
  struct Observer {
    std::function<void(const WriteFrame&)> wrote;
    std::function<void(int connection)> answered;
    // The program let the port go: it is destroyed.
    std::function<void(const RecordingPort* port)> gone;
  };

  RecordingPort(DriveSimulator& simulator, Clock& clock, int connection, int drive,
                Observer observer)
      : simulator_(simulator),
        port_(simulator, clock),
        connection_(connection),
        drive_(drive),
        observer_(std::move(observer)) {}

  ~RecordingPort() override {
    if (observer_.gone) observer_.gone(this);
  }
  RecordingPort(const RecordingPort&) = delete;
  RecordingPort& operator=(const RecordingPort&) = delete;

  void Open(const LineSettings& settings) override { port_.Open(settings); }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  void Write(std::string_view bytes) override;
  std::size_t BytesAvailable() override { return Answered(port_.BytesAvailable()); }
  std::string ReadAll() override;
  void DiscardInput() override { port_.DiscardInput(); }
  bool WaitForReadyRead(std::chrono::milliseconds timeout) override {
    return port_.WaitForReadyRead(timeout);
  }

  // The cable is pulled, as SimulatedSerialBackend::Disconnect.
  void Disconnect() { port_.Disconnect(); }
  int Connection() const { return connection_; }

 private:
  std::size_t Answered(std::size_t available);

  DriveSimulator& simulator_;
  SimulatedSerialBackend port_;
  const int connection_;
  const int drive_;
  Observer observer_;
  std::string pending_;  // the start of a request whose '\r' has not been written yet
  bool answered_ = false;
};

}  // namespace qalt::test
