// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/port_factory.h"

#include <QMetaType>
#include <QSerialPort>
#include <QString>

#include "protocol/network_port.h"
#include "serial/network_backend.h"
#include "serial/qt_serial_backend.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"

namespace qalt {
namespace {

// The demo drive: a simulated drive together with the port that reaches it.
class DemoDriveBackend final : public SerialBackend {
 public:
  explicit DemoDriveBackend(Clock& clock) : drive_(clock), port_(drive_, clock, true) {}

  void Open(const LineSettings& settings) override { port_.Open(settings); }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  void Write(std::string_view bytes) override { port_.Write(bytes); }
  std::size_t BytesAvailable() override { return port_.BytesAvailable(); }
  std::string ReadAll() override { return port_.ReadAll(); }
  void DiscardInput() override { port_.DiscardInput(); }
  bool WaitForReadyRead(std::chrono::milliseconds timeout) override {
    return port_.WaitForReadyRead(timeout);
  }

 private:
  DriveSimulator drive_;
  SimulatedSerialBackend port_;
};

}  // namespace

TMSComm::BackendFactory MakePortFactory(Clock& clock) {
  return [&clock](const std::string& portName) -> SerialBackendPtr {
    if (portName == kDemoPortName) return std::make_unique<DemoDriveBackend>(clock);
    // A name with a scheme is a network port or an error, never a device path.
    if (IsNetworkPortName(portName)) {
      return std::make_unique<NetworkBackend>(portName, ParseNetworkPortName(portName));
    }
    return std::make_unique<QtSerialBackend>(QString::fromStdString(portName));
  };
}

void RegisterSerialTypes() {
  qRegisterMetaType<QSerialPort::SerialPortError>();
}

}  // namespace qalt
