// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include "storage/app_data.h"

namespace qalt::test {

// Points the program's user preferences and data at a folder of the test's own, so that no test
// reads or writes the user's: a fresh folder, or the one a rig before wrote (a second run of the
// program).
class PreferencesFolder {
 public:
  explicit PreferencesFolder(const QString& reuse = {})
      : path_(reuse.isEmpty() ? fresh_.path() : reuse) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path_);
    // The journal and the backups go there too, never into the user's own data folder.
    QSettings(QSettings::IniFormat, QSettings::UserScope, kPreferencesOrganization,
              kPreferencesApplication)
        .setValue("dataFolder", path_ + "/data");
  }

  const QString& Path() const { return path_; }

 private:
  QTemporaryDir fresh_;
  QString path_;
};

}  // namespace qalt::test
