// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <cstdint>

namespace qalt {

// What the program remembers between runs, in the user's settings file. Tests point Qt's user
// settings folder (QSettings::setPath) at a folder of their own.
class Preferences {
 public:
  Preferences();

  // The port that last answered, as the Connect dialog takes it typed: "3" for COM3, a port name
  // or device path, or "demo"; empty before any connection.
  QString LastPort() const;
  void SetLastPort(const QString& port);

  // File > "Back up the drive before Open"; off unless the user turned it on.
  bool BackupBeforeOpen() const;
  void SetBackupBeforeOpen(bool on);

  // The language of the sheet texts the user last chose (0 English, 1 Chinese); `unchosen` when
  // none was chosen or the saved one is not a language.
  std::int32_t DisplayLanguage(std::int32_t unchosen) const;
  void SetDisplayLanguage(std::int32_t language);

  // The grid's height above the monitor's plot, as the user last set it; 0 when never set.
  int PlotGridHeight() const;
  void SetPlotGridHeight(int height);

 private:
  QSettings settings_;
};

}  // namespace qalt
