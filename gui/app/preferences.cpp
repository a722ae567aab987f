// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/preferences.h"

#include <algorithm>

#include "protocol/drive_link.h"
#include "protocol/network_port.h"
#include "storage/app_data.h"
#include "storage/window_language.h"

namespace qalt {
namespace {

// Keeps the user's settings in an INI file through one QSettings object. The part of a key before
// the slash is its section in the file, so renaming a key loses what users have saved under it.
// Getters supply a fallback or drop what can't be used, and several setters call sync() to have
// the value written at once.
constexpr auto kLastPortKey = "connection/lastPort";
constexpr auto kNetworkPortsKey = "connection/networkPorts";
constexpr auto kReplyTimeoutKey = "connection/replyTimeoutMs";
constexpr auto kBackupBeforeOpenKey = "open/backupFirst";
constexpr auto kPlotGridHeightKey = "monitor/gridHeight";

}  // namespace

Preferences::Preferences()
    : ini_(QSettings::IniFormat, QSettings::UserScope, kPreferencesOrganization,
           kPreferencesApplication) {}

QString Preferences::LastPort() const {
  return ini_.value(kLastPortKey).toString();
}

QStringList Preferences::NetworkPorts() const {
  QStringList ports = ini_.value(kNetworkPortsKey).toStringList();
  // The preferences file is the user's to edit: only names the port factory takes are listed.
  ports.removeIf([](const QString& port) {
    // Called only for its exception; the parsed result is not needed.
    try {
      ParseNetworkPortName(port.toStdString());
      return false;
    } catch (const SerialPortError&) {
      return true;
    }
  });
  // Cut after the filtering, so that unusable names take no places: of ten saved names with three
  // unusable, seven are listed.
  return ports.mid(0, kRememberedNetworkPorts);
}

// Removing the name before putting it in front keeps the list free of duplicates: A, B becomes B,
// A when B answers again. A ninth name pushes out the oldest.
void Preferences::RememberNetworkPort(const QString& port) {
  QStringList ports = NetworkPorts();
  ports.removeAll(port);
  ports.prepend(port);
  ini_.setValue(kNetworkPortsKey, ports.mid(0, kRememberedNetworkPorts));
  ini_.sync();
}

std::chrono::milliseconds Preferences::ReplyTimeout() const {
  bool readable = false;
  const qlonglong saved = ini_.value(kReplyTimeoutKey).toLongLong(&readable);
  // A missing key ends here too, since an empty QVariant does not convert to a number.
  if (!readable) return kShortestReplyTimeout;
  return std::clamp(std::chrono::milliseconds(saved), kShortestReplyTimeout, kLongestReplyTimeout);
}

int Preferences::PlotGridHeight() const {
  return ini_.value(kPlotGridHeightKey, 0).toInt();
}

void Preferences::SetPlotGridHeight(int height) {
  ini_.setValue(kPlotGridHeightKey, height);
}

bool Preferences::BackupBeforeOpen() const {
  return ini_.value(kBackupBeforeOpenKey, false).toBool();
}

void Preferences::SetBackupBeforeOpen(bool on) {
  ini_.setValue(kBackupBeforeOpenKey, on);
  ini_.sync();
}

void Preferences::SetLastPort(const QString& port) {
  ini_.setValue(kLastPortKey, port);
  ini_.sync();
}

std::int32_t Preferences::WindowLanguage(std::int32_t unchosen) const {
  return SavedWindowLanguage(ini_, unchosen);
}

void Preferences::SetWindowLanguage(std::int32_t language) {
  ini_.setValue(kWindowLanguageKey, language);
  ini_.sync();
}

}  // namespace qalt
