// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/port_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QtGlobal>
#include <algorithm>

namespace qalt {
namespace {

// Builds the list of serial ports: those the system reports, renamed to their by-id link where one
// exists and sorted, then the extras from the environment. DetectedPorts gathers this afresh at
// each call, and PortLabel turns one entry into display text. Matching links to devices works on
// plain entries, apart from reading the directory.
QString HexId(bool known, quint16 id) {
  // Padded with zeros to four digits: 1027 gives "0403".
  return known ? QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')) : QString();
}

// Where the network port name that begins at `start` of `list` ends (the next colon after its
// port's, or the list's end); -1 when no such name begins there: no scheme of letters and
// digits before a "://".
qsizetype NetworkNameEnd(const QString& list, qsizetype start) {
  const qsizetype scheme = list.indexOf(QStringLiteral("://"), start);
  if (scheme <= start) return -1;
  for (qsizetype i = start; i < scheme; ++i) {
    if (!list[i].isLetterOrNumber()) return -1;
  }
  qsizetype host = scheme + 3;
  if (host < list.size() && list[host] == '[') {
    const qsizetype close = list.indexOf(']', host);
    host = close < 0 ? list.size() : close + 1;
  }
  const qsizetype portColon = list.indexOf(':', host);
  if (portColon < 0) return list.size();
  const qsizetype end = list.indexOf(':', portColon + 1);
  return end < 0 ? list.size() : end;
}

}  // namespace

std::map<QString, QString> ByIdLinksOf(const std::vector<SerialLinkEntry>& entries) {
  std::vector<SerialLinkEntry> sorted = entries;
  std::sort(sorted.begin(), sorted.end(), [](const SerialLinkEntry& a, const SerialLinkEntry& b) {
    return a.linkName < b.linkName;
  });
  const QDir directory(QString::fromLatin1(kSerialByIdDirectory));
  std::map<QString, QString> links;
  for (const SerialLinkEntry& entry : sorted) {
    // A link name must be a plain file name, since one with a slash could point outside the
    // directory.
    if (entry.linkName.isEmpty() || entry.linkName.contains('/') || entry.target.isEmpty()) {
      continue;
    }
    // A relative target counts from the link's own folder, as the kernel resolves it.
    const QString device = QDir::cleanPath(directory.absoluteFilePath(entry.target));
    // emplace leaves an existing entry alone, so after the sort the first link name wins.
    links.emplace(device, directory.absoluteFilePath(entry.linkName));
  }
  return links;
}

std::vector<SerialLinkEntry> ReadSerialByIdDirectory() {
  std::vector<SerialLinkEntry> entries;
#ifdef Q_OS_LINUX
  // The platform part: only udev keeps these links.
  const QDir directory(QString::fromLatin1(kSerialByIdDirectory));
  // The links lead to device nodes, which the Files filter alone leaves out; System brings them
  // in.
  const QFileInfoList links = directory.entryInfoList(QDir::Files | QDir::System, QDir::Name);
  for (const QFileInfo& link : links) {
    if (!link.isSymLink()) continue;
    entries.push_back({link.fileName(), link.symLinkTarget()});
  }
#endif
  return entries;
}

std::vector<QString> SplitPortList(const QString& list, QChar separator) {
  std::vector<QString> names;
  qsizetype start = 0;
  while (start <= list.size()) {
    qsizetype end = list.indexOf(separator, start);
    // Only a colon can cut a network name: after its scheme, inside an IPv6 address and before
    // its port. The name goes on to the separator after the port's colon.
    if (separator == ':') {
      if (const qsizetype afterName = NetworkNameEnd(list, start); afterName >= 0) end = afterName;
    }
    if (end < 0) end = list.size();
    const QString name = list.mid(start, end - start).trimmed();
    if (!name.isEmpty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

std::vector<QString> ExtraPortsFromEnvironment() {
  std::vector<QString> ports;
  for (const QString& port :
       SplitPortList(qEnvironmentVariable("QALT_EXTRA_PORTS"), QDir::listSeparator())) {
    if (std::find(ports.begin(), ports.end(), port) == ports.end()) ports.push_back(port);
  }
  return ports;
}

std::vector<DetectedPort> DetectedPorts() {
  const std::map<QString, QString> byId = ByIdLinksOf(ReadSerialByIdDirectory());
  std::vector<DetectedPort> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    DetectedPort port;
#ifdef Q_OS_WIN
    port.name = info.portName();
#else
    port.name = info.systemLocation();
#endif
    // The map is keyed by device path, so the lookup and the copy to `kernelName` come before
    // `name` is replaced. Where no links were read, the name stays as it is.
    if (const auto link = byId.find(port.name); link != byId.end()) {
      port.kernelName = port.name;
      port.name = link->second;
    }
    port.description = info.description().trimmed();
    port.manufacturer = info.manufacturer().trimmed();
    port.vendorId = HexId(info.hasVendorIdentifier(), info.vendorIdentifier());
    port.productId = HexId(info.hasProductIdentifier(), info.productIdentifier());
    port.serialNumber = info.serialNumber().trimmed();
    ports.push_back(port);
  }
  // Natural order, so that ttyUSB2 comes before ttyUSB10 and COM9 before COM10.
  std::sort(ports.begin(), ports.end(), [](const DetectedPort& a, const DetectedPort& b) {
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
  });
  for (const QString& extra : ExtraPortsFromEnvironment()) {
    // An extra port may be given by either name: "/dev/ttyUSB0" counts as listed even when that
    // port goes by its by-id link.
    const bool listed = std::any_of(ports.begin(), ports.end(), [&extra](const DetectedPort& port) {
      return port.name == extra || port.kernelName == extra;
    });
    if (!listed) ports.push_back({extra, {}, {}});
  }
  return ports;
}

QString PortLabel(const DetectedPort& port) {
  QString device = port.description;
  // Some drivers repeat the maker in the description: "FTDI (FTDI)" says nothing twice.
  if (!port.manufacturer.isEmpty() && !device.contains(port.manufacturer, Qt::CaseInsensitive)) {
    device = device.isEmpty() ? port.manufacturer : device + " (" + port.manufacturer + ")";
  }
  QString label = device.isEmpty() ? port.name : port.name + QStringLiteral(" — ") + device;
  if (!port.kernelName.isEmpty()) label += " [" + port.kernelName + "]";
  return label;
}

}  // namespace qalt
