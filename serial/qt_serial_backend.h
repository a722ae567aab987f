// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSerialPort>
#include <QString>
#include <string>

#include "protocol/serial_backend.h"

namespace qalt {

// A real serial port through Qt SerialPort. Works without an event loop: every call pulls what
// the operating system has received. When the device goes away (a USB adapter pulled out) the
// port is closed at once and every later call reports it.
class QtSerialBackend final : public SerialBackend {
 public:
  explicit QtSerialBackend(const QString& portName);
  ~QtSerialBackend() override;

  void Open(const LineSettings& settings) override;
  void Close() override;
  bool IsOpen() const override;
  void Write(std::string_view bytes) override;
  std::size_t BytesAvailable() override;
  std::string ReadAll() override;
  void DiscardInput() override;
  bool WaitForReadyRead(std::chrono::milliseconds timeout) override;

 private:
  void OnError(QSerialPort::SerialPortError error);
  void ThrowIfUnusable() const;
  // Moves whatever the operating system holds into the port's buffer, without blocking.
  void Pull();

  QSerialPort port_;
  // The port as the user gave it: QSerialPort's own name drops a leading /dev/, and a message
  // must name the port the user typed.
  std::string name_;
  bool lost_ = false;
  QString lostReason_;
};

}  // namespace qalt
