#include "gui/app/preferences.h"

#include "serial/app_data.h"

namespace qalt {
namespace {

constexpr auto kLastPortKey = "connection/lastPort";
constexpr auto kBackupBeforeOpenKey = "open/backupFirst";

}  // namespace

Preferences::Preferences()
    : settings_(QSettings::IniFormat, QSettings::UserScope, "QALT", "qalt") {}

QString Preferences::LastPort() const {
  return settings_.value(kLastPortKey).toString();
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

}  // namespace qalt
