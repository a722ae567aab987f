// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/port_list.h"

#include <QSerialPortInfo>
#include <algorithm>

namespace qalt {

std::vector<DetectedPort> DetectedPorts() {
  std::vector<DetectedPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
    const QString name = info.portName();
#else
    const QString name = info.systemLocation();
#endif
    ports.push_back({name, info.description().trimmed(), info.manufacturer().trimmed()});
  }
  // Natural order, so that ttyUSB2 comes before ttyUSB10 and COM9 before COM10.
  std::sort(ports.begin(), ports.end(), [](const DetectedPort& a, const DetectedPort& b) {
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
  });
  return ports;
}

QString PortLabel(const DetectedPort& port) {
  QString device = port.description;
  // Some drivers repeat the maker in the description: "FTDI (FTDI)" says nothing twice.
  if (!port.manufacturer.isEmpty() && !device.contains(port.manufacturer, Qt::CaseInsensitive)) {
    device = device.isEmpty() ? port.manufacturer : device + " (" + port.manufacturer + ")";
  }
  return device.isEmpty() ? port.name : port.name + QStringLiteral(" — ") + device;
}

}  // namespace qalt
