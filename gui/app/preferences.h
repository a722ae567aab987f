// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>

namespace qalt {

// What the program remembers between runs, in the user's preferences file. Tests point Qt's user
// preferences folder (QSettings::setPath) at a folder of their own.
class Preferences {
 public:
  Preferences();

  // The port that last answered, as the Connect dialog takes it typed: "3" for COM3, a port name
  // or device path, or "demo"; empty before any connection.
  QString LastPort() const;
  void SetLastPort(const QString& port);

  // The network ports a drive answered on, newest first, at most kRememberedNetworkPorts; the
  // Connect dialog lists them. Only their names: a device server asks for no password.
  static constexpr int kRememberedNetworkPorts = 8;
  QStringList NetworkPorts() const;
  void RememberNetworkPort(const QString& port);

  // How long the link waits for each reply of the drive: the preference replyTimeoutMs of
  // [connection], raised for a drive reached over a slow network. Missing or unreadable is the
  // default of 150 ms; a number outside 150 to 5000 is taken to the nearer end.
  std::chrono::milliseconds ReplyTimeout() const;

  // File > "Back up the drive before Open"; off unless the user turned it on.
  bool BackupBeforeOpen() const;
  void SetBackupBeforeOpen(bool on);

  // The window language the user last chose (0 English, 1 Chinese); `unchosen` when
  // none was chosen or the saved one is not a language.
  std::int32_t WindowLanguage(std::int32_t unchosen) const;
  void SetWindowLanguage(std::int32_t language);

  // The grid's height above the monitor's plot, as the user last set it; 0 when never set.
  int PlotGridHeight() const;
  void SetPlotGridHeight(int height);

 private:
  QSettings ini_;  // qalt.ini
};

}  // namespace qalt
