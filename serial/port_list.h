// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

namespace qalt {

// A serial port the system reports, with what it says of the device behind it.
struct DetectedPort {
  QString name;          // what opens it: "COM3" on Windows, the device path elsewhere
  QString description;   // e.g. "FT232R USB UART"; empty when the system knows none
  QString manufacturer;  // e.g. "FTDI"; empty when the system knows none
};

// The ports the system reports now, in the order of their names.
std::vector<DetectedPort> DetectedPorts();

// "/dev/ttyUSB0 — FT232R USB UART (FTDI)": the name, then what the system knows of the device.
QString PortLabel(const DetectedPort& port);

}  // namespace qalt
