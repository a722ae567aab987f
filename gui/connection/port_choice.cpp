// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/connection/port_choice.h"

#include <QFileInfo>

#include "protocol/network_port.h"
#include "protocol/tmscomm.h"
#include "serial/port_factory.h"

namespace qalt {
namespace {

// Builds the list of ports the user can pick and turns the combo box's text back into one of them.
// A positive COM number marks a numbered port; a port known by name carries 0 and its name, and
// the comparisons tell the two kinds apart by that number. No state is kept between calls.
constexpr int kNumberedPorts = 20;

}  // namespace

QString DemoDriveLabel() {
  return QCoreApplication::translate("qalt::PortChoice", kDemoDriveLabel);
}

PortChoice DemoDrive() {
  return {DemoDriveLabel(), 0, QString::fromLatin1(kDemoPortName), "Demo"};
}

std::vector<PortChoice> ListPortChoices() {
  return PortChoicesFor(DetectedPorts());
}

std::vector<PortChoice> PortChoicesFor(const std::vector<DetectedPort>& detected,
                                       const QStringList& networkPorts) {
  std::vector<PortChoice> ports;
  for (int n = 1; n <= kNumberedPorts; ++n) ports.push_back({QString::number(n), n, {}, {}});
  for (const DetectedPort& port : detected) {
    ports.push_back({PortLabel(port), 0, port.name, port.name});
  }
  for (const QString& port : networkPorts) {
    // A remembered text that is not a network port name is left out of the list.
    if (IsNetworkPortName(port.toStdString())) ports.push_back({port, 0, port, port});
  }
  return ports;
}

bool IsNetworkChoice(const PortChoice& port) {
  return port.comNumber == 0 && IsNetworkPortName(port.portName.toStdString());
}

namespace {

QString DeviceName(const PortChoice& port) {
  return port.comNumber > 0 ? QString::fromStdString(PortNameForComNumber(port.comNumber))
                            : port.portName;
}

}  // namespace

bool SameDevice(const PortChoice& a, const PortChoice& b) {
  const QString first = DeviceName(a);
  const QString second = DeviceName(b);
  // An empty name means no port, so two empty choices do not count as one device.
  if (first.isEmpty() || second.isEmpty()) return false;
#ifdef Q_OS_WIN
  return first.compare(second, Qt::CaseInsensitive) == 0;
#else
  if (first == second) return true;
  // The canonical path follows links and is empty for a path that does not exist, so two missing
  // devices are not taken for the same one.
  const QString device = QFileInfo(first).canonicalFilePath();
  return !device.isEmpty() && device == QFileInfo(second).canonicalFilePath();
#endif
}

PortChoice ChoosePort(const std::vector<PortChoice>& listed, const QString& text) {
  // Labels are compared with the untrimmed text first. " 3 " misses the label "3", is trimmed, and
  // goes on to PortAddressOf as "3".
  for (const PortChoice& port : listed) {
    if (port.label == text) return port;
  }
  const QString typed = text.trimmed();
  if (typed == kDemoDriveLabel || typed == DemoDriveLabel() ||
      typed == QString::fromLatin1(kDemoPortName)) {
    return DemoDrive();
  }
  const PortAddress address = PortAddressOf(typed.toStdString());
  return {typed, address.comNumber, QString::fromStdString(address.name), typed};
}

QString LabelOf(const std::vector<PortChoice>& listed, const QString& typed) {
  for (const PortChoice& port : listed) {
    if (port.Typed() == typed) return port.label;
  }
  if (typed == QString::fromLatin1(kDemoPortName)) return DemoDriveLabel();
  return typed;
}

}  // namespace qalt
