// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <vector>

#include "serial/port_list.h"

namespace qalt {

// A port the user can pick: a numbered COM port, a port the system reports, the demo drive, or
// a name typed into the edit field.
struct PortChoice {
  QString label;       // as the list shows it
  int comNumber = 0;   // the platform's COM number; 0 for a port known by name
  QString portName;    // the name or device path of a port known by name
  QString statusName;  // what the status panel shows after "PortOpen="

  // The port as it would be typed into the edit field: "3" for COM3, else its name.
  QString Typed() const { return comNumber > 0 ? QString::number(comNumber) : portName; }
  // The port as the journal names it: "COM3", else as the status panel shows it.
  QString JournalName() const {
    return comNumber > 0 ? "COM" + QString::number(comNumber) : statusName;
  }
};

// The demo drive's label in English. The dialog shows DemoDriveLabel(), the same in the window's
// language; typed, either chooses the demo drive, and so does its port name, which is what the
// preferences keep.
inline constexpr auto kDemoDriveLabel = QT_TRANSLATE_NOOP("qalt::PortChoice", "Demo drive");
QString DemoDriveLabel();
// The demo drive, labelled in the window's language: what the Connect dialog's own button
// connects to.
PortChoice DemoDrive();

// "1" to "20", then the serial ports the system reports now, named by the device behind them.
std::vector<PortChoice> ListPortChoices();
// "1" to "20", then the `detected` ports in their order, named by the device behind them, then
// the network ports (tcp://HOST:PORT, rfc2217://HOST:PORT) a drive answered on before, newest
// first.
std::vector<PortChoice> PortChoicesFor(const std::vector<DetectedPort>& detected,
                                       const QStringList& networkPorts = {});

// A port reached over the network: never probed unless the user chose it.
bool IsNetworkChoice(const PortChoice& port);

// Whether two choices name the same device: a COM number and its port name, a link and the
// device it leads to.
bool SameDevice(const PortChoice& a, const PortChoice& b);

// The port behind the combo box's text: the listed port of that label, the demo drive (by its
// label in English or in the window's language, or by its port name), or else the typed text as
// a COM number (digits only) or a port name.
PortChoice ChoosePort(const std::vector<PortChoice>& listed, const QString& text);

// The label under which `typed` (as PortChoice::Typed gives it) is listed, or `typed` itself.
QString LabelOf(const std::vector<PortChoice>& listed, const QString& typed);

}  // namespace qalt
