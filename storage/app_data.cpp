// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/app_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

#include "journal/journal_file.h"

namespace qalt {

QString DataFolder() {
  const QSettings preferences(QSettings::IniFormat, QSettings::UserScope, kPreferencesOrganization,
                              kPreferencesApplication);
  const QString chosen = preferences.value("dataFolder").toString();
  if (!chosen.isEmpty()) return chosen;
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
      .filePath("qalt");
}

void TakeOverEarlierPreferences() {
  const QString current = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                    kPreferencesOrganization, kPreferencesApplication)
                              .fileName();
  const QString earlier =
      QSettings(QSettings::IniFormat, QSettings::UserScope, "QALT", kPreferencesApplication)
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

std::uintmax_t JournalSizeLimit() {
  const QSettings preferences(QSettings::IniFormat, QSettings::UserScope, kPreferencesOrganization,
                              kPreferencesApplication);
  QString megabytes = preferences.value(kJournalSizeKey).toString().trimmed();
  const bool wholeNumber =
      !megabytes.isEmpty() && std::all_of(megabytes.begin(), megabytes.end(),
                                          [](QChar c) { return c >= u'0' && c <= u'9'; });
  while (megabytes.startsWith('0')) megabytes.remove(0, 1);
  if (!wholeNumber || megabytes.isEmpty()) return kDefaultJournalSizeLimit;
  // More digits than the largest has is larger, however many (no overflow on the way).
  const int largestDigits = int(QString::number(kLargestJournalMegabytes).size());
  const int taken = megabytes.size() > largestDigits
                        ? kLargestJournalMegabytes
                        : std::min(megabytes.toInt(), kLargestJournalMegabytes);
  return std::uintmax_t(taken) * 1024 * 1024;
}

}  // namespace qalt
