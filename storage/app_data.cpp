// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/app_data.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace qalt {

QString DataFolder() {
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization,
                           kSettingsApplication);
  const QString chosen = settings.value("dataFolder").toString();
  if (!chosen.isEmpty()) return chosen;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath("qalt");
}

QString JournalPath() {
  return QDir(DataFolder()).filePath("write-journal.jsonl");
}

}  // namespace qalt
