// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSettings>
#include <QTest>

#include "gui/app/preferences.h"
#include "storage/app_data.h"
#include "support/preferences_folder.h"

namespace qalt {
namespace {

// Checks how the connection preferences come back from the user's INI file. A value is put there
// through PreferencesFile, as an edit by hand would, or through Preferences itself, and then read
// with the Preferences getters. Both have to reach the same file, so each test makes its
// test::PreferencesFolder before it touches any settings.
QSettings PreferencesFile() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, kPreferencesOrganization,
                   kPreferencesApplication);
}

}  // namespace

// The connection preferences as the user's preferences file holds them, edited by hand or not.
class TestPreferences : public QObject {
  Q_OBJECT

 private slots:
  void replyTimeoutStaysInItsRange_data();
  void replyTimeoutStaysInItsRange();
  void networkPortsAreRememberedNewestFirst();
};

void TestPreferences::replyTimeoutStaysInItsRange_data() {
  QTest::addColumn<QVariant>("saved");
  QTest::addColumn<int>("timeoutMs");
  QTest::newRow("unset") << QVariant() << 150;
  QTest::newRow("slow link") << QVariant("800") << 800;
  QTest::newRow("below the default") << QVariant("20") << 150;
  QTest::newRow("negative") << QVariant("-5") << 150;
  QTest::newRow("above the longest") << QVariant("60000") << 5000;
  QTest::newRow("not a number") << QVariant("fast") << 150;
}

void TestPreferences::replyTimeoutStaysInItsRange() {
  QFETCH(QVariant, saved);
  QFETCH(int, timeoutMs);
  test::PreferencesFolder folder;
  // The temporary QSettings writes its change out when it is destroyed at the end of this
  // statement, before Preferences reads. The "unset" row has an invalid QVariant, so the key stays
  // absent.
  if (saved.isValid()) PreferencesFile().setValue("connection/replyTimeoutMs", saved);
  QCOMPARE(Preferences().ReplyTimeout().count(), timeoutMs);
}

void TestPreferences::networkPortsAreRememberedNewestFirst() {
  test::PreferencesFolder folder;
  Preferences preferences;
  // Two more than the limit, so the oldest drop out. With a limit of 8, n runs to 10 and hosts 10
  // down to 3 remain.
  for (int n = 1; n <= Preferences::kRememberedNetworkPorts + 2; ++n) {
    preferences.RememberNetworkPort("tcp://10.0.0." + QString::number(n) + ":4001");
  }
  // Host 5 is already in the list: it has to move to the front, not appear twice, which leaves
  // host 10 second.
  preferences.RememberNetworkPort("tcp://10.0.0.5:4001");
  const QStringList ports = preferences.NetworkPorts();
  QCOMPARE(ports.size(), Preferences::kRememberedNetworkPorts);
  QCOMPARE(ports.front(), QString("tcp://10.0.0.5:4001"));
  QCOMPARE(ports.count("tcp://10.0.0.5:4001"), 1);
  QCOMPARE(ports[1], QString("tcp://10.0.0.10:4001"));
  // A name edited into the file that is no network port is never offered.
  PreferencesFile().setValue("connection/networkPorts",
                             QStringList{"/dev/ttyS0", "tcp://host:99999", "rfc2217://host:2217"});
  // The first entry is a device path and the second has a port above 65535, so just the third is
  // left.
  QCOMPARE(Preferences().NetworkPorts(), QStringList{"rfc2217://host:2217"});
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestPreferences)
#include "tst_preferences.moc"
