#include "gui/app/preferences.h"

#include "serial/app_data.h"

namespace qalt {
namespace {

constexpr auto kLastPortKey = "connection/lastPort";

}  // namespace

Preferences::Preferences()
    : settings_(QSettings::IniFormat, QSettings::UserScope, "QALT", "qalt") {}

QString Preferences::LastPort() const {
  return settings_.value(kLastPortKey).toString();
}

void Preferences::SetLastPort(const QString& port) {
  settings_.setValue(kLastPortKey, port);
  settings_.sync();
}

}  // namespace qalt
