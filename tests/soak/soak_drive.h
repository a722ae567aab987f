// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace qalt::soak {

// One qalt-drive-sim process: one drive unit, with its own identity and frame log.
struct SoakDrive {
  int index = 0;
  QString name;     // "drive 3"
  QString version;  // its Pn901, which no other drive shares
  QString model;    // its Pn000
  bool probeOnly = false;
  QString logPath;
  QString valuesPath;
  std::map<std::uint16_t, std::string> initialValues;
  std::unique_ptr<QProcess> process;
  QString devicePath;
  bool stopped = false;
  // Undo or Redo ran while the program was connected to it.
  bool undone = false;
};

// An entry confirmed with Enter, and the drive the program was connected to at that moment
// (null while it was connected to none).
struct ConfirmedEntry {
  const SoakDrive* drive = nullptr;
  std::uint16_t number = 0;
  std::string valueText;
  double second = 0;
};

}  // namespace qalt::soak
