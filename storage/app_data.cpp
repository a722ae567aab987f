// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

void TakeOverEarlierSettings() {
  const QString current = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                    kSettingsOrganization, kSettingsApplication)
                              .fileName();
  const QString earlier =
      QSettings(QSettings::IniFormat, QSettings::UserScope, "QALT", kSettingsApplication)
          .fileName();
  // Where file names ignore case (Windows, macOS) the two are one file, found existing.
  if (QFileInfo::exists(current) || !QFileInfo::exists(earlier)) return;
  QDir().mkpath(QFileInfo(current).absolutePath());
  // A copy that fails leaves the defaults, and the next start tries again.
  QFile::copy(earlier, current);
}

QString JournalPath() {
  return QDir(DataFolder()).filePath("write-journal.jsonl");
}

}  // namespace qalt
