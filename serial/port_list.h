// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <map>
#include <vector>

namespace qalt {

// A serial port the system reports, with what it says of the device behind it.
struct DetectedPort {
  // What opens it and what is remembered: "COM3" on Windows; elsewhere the port's
  // /dev/serial/by-id/ link when it has one, so that an adapter keeps its name across a replug,
  // else the device path.
  QString name;
  QString description;   // e.g. "FT232R USB UART"; empty when the system knows none
  QString manufacturer;  // e.g. "FTDI"; empty when the system knows none
  // The device the kernel made of it ("/dev/ttyUSB0") when `name` is a by-id link; else empty.
  QString kernelName{};
  QString vendorId{};      // four hex digits, e.g. "0403"; empty when unknown
  QString productId{};     // four hex digits, e.g. "6001"; empty when unknown
  QString serialNumber{};  // empty when unknown
};

// One entry of /dev/serial/by-id: the link's file name and where it points, as the link says
// it ("../../ttyUSB0") or as an absolute path.
struct SerialLinkEntry {
  QString linkName;
  QString target;
};

// The directory udev keeps stable names of serial adapters in.
inline constexpr auto kSerialByIdDirectory = "/dev/serial/by-id";

// For each device path ("/dev/ttyUSB0"), the by-id link that points at it
// ("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"). A device with two links
// keeps the first in the order of their names, so that the choice does not change between runs.
std::map<QString, QString> ByIdLinksOf(const std::vector<SerialLinkEntry>& entries);

// The entries of /dev/serial/by-id as they are now; none where the system keeps no such
// directory (Windows, macOS, a Linux without udev).
std::vector<SerialLinkEntry> ReadSerialByIdDirectory();

// The port names of `list`, split at `separator` and trimmed, empty ones left out. A network
// port (tcp://HOST:PORT, rfc2217://[ADDRESS]:PORT) stays one name whatever colons it holds.
std::vector<QString> SplitPortList(const QString& list, QChar separator);

// The ports named in the environment variable QALT_EXTRA_PORTS, separated by the platform's
// list separator (':' on Linux, ';' on Windows): ports the system does not report, such as a
// pseudo-terminal or a serial device server. Each is named once.
std::vector<QString> ExtraPortsFromEnvironment();

// The ports the system reports now, in the order of their names, then the extra ports of the
// environment that are not among them.
std::vector<DetectedPort> DetectedPorts();

// "/dev/ttyUSB0 — FT232R USB UART (FTDI)": the name, then what the system knows of the device,
// then the kernel's name of a port named by its by-id link: "... (FTDI) [/dev/ttyUSB0]".
QString PortLabel(const DetectedPort& port);

}  // namespace qalt
