// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/preferences.h"

#include <algorithm>

#include "protocol/drive_link.h"
#include "protocol/network_port.h"
#include "storage/app_data.h"
#include "storage/window_language.h"

namespace qalt {
namespace {

// Each setting is one key in a user-scope INI file, read afresh from the QSettings object on every
// call, so no second copy has to be kept in step. Readers supply a fallback or check what they
// get, while most setters sync at once so that a later crash does not lose the choice.
constexpr auto kLastPortKey = "connection/lastPort";
constexpr auto kNetworkPortsKey = "connection/networkPorts";
constexpr auto kReplyTimeoutKey = "connection/replyTimeoutMs";
constexpr auto kBackupBeforeOpenKey = "open/backupFirst";
constexpr auto kPlotGridHeightKey = "monitor/gridHeight";

}  // namespace

Preferences::Preferences()
    : settings_(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization,
                kSettingsApplication) {}

QString Preferences::LastPort() const {
  return settings_.value(kLastPortKey).toString();
}

QStringList Preferences::NetworkPorts() const {
  QStringList ports = settings_.value(kNetworkPortsKey).toStringList();
  // The settings file is the user's to edit: only names the port factory takes are listed.
  ports.removeIf([](const QString& port) {
    try {
      ParseNetworkPortName(port.toStdString());
      return false;
    } catch (const SerialPortError&) {
      return true;
    }
  });
  // A longer list in the file is cut from its old end: of ten valid names, the first eight are
  // returned.
  return ports.mid(0, kRememberedNetworkPorts);
}

void Preferences::RememberNetworkPort(const QString& port) {
  QStringList ports = NetworkPorts();
  // Removing the name first keeps it from being listed twice: A, B, C becomes C, A, B when C
  // answers again. With eight saved, a new name pushes out the last. As the list comes from
  // NetworkPorts(), names it rejected also leave the file here.
  ports.removeAll(port);
  ports.prepend(port);
  settings_.setValue(kNetworkPortsKey, ports.mid(0, kRememberedNetworkPorts));
  settings_.sync();
}

std::chrono::milliseconds Preferences::ReplyTimeout() const {
  bool readable = false;
  const qlonglong saved = settings_.value(kReplyTimeoutKey).toLongLong(&readable);
  if (!readable) return kShortestReplyTimeout;
  // A saved 20 gives 150 ms and 9000 gives 5000 ms.
  return std::clamp(std::chrono::milliseconds(saved), kShortestReplyTimeout, kLongestReplyTimeout);
}

int Preferences::PlotGridHeight() const {
  return settings_.value(kPlotGridHeightKey, 0).toInt();
}

void Preferences::SetPlotGridHeight(int height) {
  // Without a sync, QSettings writes this later from the event loop or when it is destroyed.
  settings_.setValue(kPlotGridHeightKey, height);
}

bool Preferences::BackupBeforeOpen() const {
  return settings_.value(kBackupBeforeOpenKey, false).toBool();
}

void Preferences::SetBackupBeforeOpen(bool on) {
  settings_.setValue(kBackupBeforeOpenKey, on);
  settings_.sync();
}

void Preferences::SetLastPort(const QString& port) {
  settings_.setValue(kLastPortKey, port);
  settings_.sync();
}

std::int32_t Preferences::DisplayLanguage(std::int32_t unchosen) const {
  return SavedDisplayLanguage(settings_, unchosen);
}

void Preferences::SetDisplayLanguage(std::int32_t language) {
  settings_.setValue(kDisplayLanguageKey, language);
  settings_.sync();
}

}  // namespace qalt
