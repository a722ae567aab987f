// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSerialPort>
#include <QString>
#include <memory>

namespace qalt::test {

// Whether `device` opens now: a port a search left open would refuse a second user.
inline bool PortOpensAgain(const QString& device) {
  QSerialPort port(device);
  const bool opened = port.open(QIODevice::ReadWrite);
  port.close();
  return opened;
}

// Keeps `device` open, as another program using the adapter would, until it goes out of scope.
inline std::unique_ptr<QSerialPort> HoldOpen(const QString& device) {
  auto port = std::make_unique<QSerialPort>(device);
  if (!port->open(QIODevice::ReadWrite)) return nullptr;
  return port;
}

}  // namespace qalt::test
