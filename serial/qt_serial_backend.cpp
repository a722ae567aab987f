// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/qt_serial_backend.h"

#include <QSerialPortInfo>

#include "core/translatable.h"
#include "serial/port_open_failure.h"

namespace qalt {

QtSerialBackend::QtSerialBackend(const QString& portName) : name_(portName.toStdString()) {
  port_.setPortName(portName);
  QObject::connect(&port_, &QSerialPort::errorOccurred,
                   [this](QSerialPort::SerialPortError error) { OnError(error); });
}

QtSerialBackend::~QtSerialBackend() {
  Close();
}

void QtSerialBackend::Open(const LineSettings& settings) {
  lost_ = false;
  port_.setBaudRate(settings.baudRate);
  port_.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
  port_.setParity(settings.parity == 'E'   ? QSerialPort::EvenParity
                  : settings.parity == 'O' ? QSerialPort::OddParity
                                           : QSerialPort::NoParity);
  port_.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  port_.setReadBufferSize(static_cast<qint64>(settings.receiveBufferSize));
  if (!port_.open(QIODevice::ReadWrite)) {
    const QString reason = port_.errorString();
    // Qt also reports a device held by another process as a permission error: only the device
    // file's own permissions call for advice on group membership.
    DeviceAccess access;
    if (port_.error() == QSerialPort::PermissionError) {
      access = CheckDeviceAccess(QSerialPortInfo(port_).systemLocation().toStdString());
    }
    port_.clearError();
    throw SerialPortError(
        PortOpenFailureMessage(name_, reason.toStdString(), access.denied, access.ownerGroup));
  }
}

void QtSerialBackend::Close() {
  if (port_.isOpen()) port_.close();
}

bool QtSerialBackend::IsOpen() const {
  return !lost_ && port_.isOpen();
}

void QtSerialBackend::OnError(QSerialPort::SerialPortError error) {
  // A vanished device reports ResourceError, or first a stream of ReadErrors (a pseudo-terminal
  // whose other end closed), over and over until the port is closed: close it once and remember
  // why, rather than spin on the errors.
  const bool vanished = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
  if (vanished && !lost_) {
    lost_ = true;
    lostReason_ = port_.errorString();
    port_.close();
  }
}

void QtSerialBackend::ThrowIfUnusable() const {
  if (lost_) {
    throw SerialPortError(FormatMessage(QALT_TRANSLATABLE("CoreText", "Serial port %1 lost: %2"),
                                        {name_, lostReason_.toStdString()}));
  }
  if (!port_.isOpen()) {
    throw SerialPortError(
        FormatMessage(QALT_TRANSLATABLE("CoreText", "Port %1 is not open"), {name_}));
  }
}

void QtSerialBackend::Pull() {
  if (!port_.isOpen()) return;
  if (!port_.waitForReadyRead(0) && port_.error() == QSerialPort::TimeoutError) {
    port_.clearError();
  }
}

void QtSerialBackend::Write(std::string_view bytes) {
  ThrowIfUnusable();
  port_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Hand the bytes to the operating system now: without an event loop they would wait in Qt's
  // buffer until the next blocking call.
  port_.flush();
  ThrowIfUnusable();
}

std::size_t QtSerialBackend::BytesAvailable() {
  ThrowIfUnusable();
  Pull();
  ThrowIfUnusable();
  return static_cast<std::size_t>(port_.bytesAvailable());
}

std::string QtSerialBackend::ReadAll() {
  ThrowIfUnusable();
  Pull();
  // The pull may find the device gone and close the port.
  ThrowIfUnusable();
  const QByteArray bytes = port_.readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void QtSerialBackend::DiscardInput() {
  ThrowIfUnusable();
  port_.clear(QSerialPort::Input);
  port_.readAll();
}

bool QtSerialBackend::WaitForReadyRead(std::chrono::milliseconds timeout) {
  ThrowIfUnusable();
  const bool arrived = port_.waitForReadyRead(static_cast<int>(timeout.count()));
  if (!arrived && port_.error() == QSerialPort::TimeoutError) port_.clearError();
  ThrowIfUnusable();
  return arrived;
}

}  // namespace qalt
