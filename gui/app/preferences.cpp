// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/preferences.h"

#include "storage/app_data.h"
#include "storage/window_language.h"

namespace qalt {
namespace {

constexpr auto kLastPortKey = "connection/lastPort";
constexpr auto kBackupBeforeOpenKey = "open/backupFirst";
constexpr auto kPlotGridHeightKey = "monitor/gridHeight";

}  // namespace

Preferences::Preferences()
    : settings_(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization,
                kSettingsApplication) {}

QString Preferences::LastPort() const {
  return settings_.value(kLastPortKey).toString();
}

int Preferences::PlotGridHeight() const {
  return settings_.value(kPlotGridHeightKey, 0).toInt();
}

void Preferences::SetPlotGridHeight(int height) {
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
