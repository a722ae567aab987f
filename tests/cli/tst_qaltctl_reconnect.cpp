// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "support/files.h"
#include "support/monitor_run.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {
namespace {

using test::MonitorRun;
using test::ReceivedFrames;

// A probe, a read of who the drive is (Pn000, Pn901) or a monitor read: what may reach a drive
// while the monitor runs and reconnects.
bool IsProbeOrMonitorRead(const QString& frame) {
  return frame == ":P901????\\r" || frame == ":P000????\\r" ||
         (frame.startsWith(":U0") && frame.endsWith("????\\r"));
}

bool PointLink(const QString& link, const QString& target) {
  QFile::remove(link);
  return QFile::link(target, link);
}

}  // namespace

// qaltctl monitor across a lost port: the port named through a symbolic link that a test points
// at a new simulated drive, as a USB adapter that comes back under another device name.
class TestQaltctlReconnect : public QObject {
  Q_OBJECT

 private slots:
  void monitorGoesOnWithTheDriveBehindTheLink_data();
  void monitorGoesOnWithTheDriveBehindTheLink();
  void monitorWithoutReconnectExitsOnALostDrive_data();
  void monitorWithoutReconnectExitsOnALostDrive();
};

void TestQaltctlReconnect::monitorGoesOnWithTheDriveBehindTheLink_data() {
  QTest::addColumn<QStringList>("firstDriveOptions");
  QTest::addColumn<bool>("stopFirstDrive");  // otherwise it falls silent, its port still there
  QTest::newRow("port lost") << QStringList{} << true;
  QTest::newRow("drive falls silent") << QStringList{"--silent-after", "20"} << false;
}

void TestQaltctlReconnect::monitorGoesOnWithTheDriveBehindTheLink() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drive is served on a pseudo-terminal");
#endif
  QFETCH(QStringList, firstDriveOptions);
  QFETCH(bool, stopFirstDrive);
  QTemporaryDir dir;
  const QString link = dir.filePath("drive");
  test::SimProcess first(firstDriveOptions + QStringList{"--log", dir.filePath("first.log")});
  QVERIFY(!first.DevicePath().isEmpty());
  QVERIFY(PointLink(link, first.DevicePath()));
  MonitorRun monitor(link, {});
  QTRY_VERIFY_WITH_TIMEOUT(monitor.Samples() >= 3, 5000);

  if (stopFirstDrive) first.Stop();
  QTRY_VERIFY_WITH_TIMEOUT(monitor.Err().contains("reopening the port every second"), 5000);
  const int samplesBefore = monitor.Samples();
  test::SimProcess second({"--log", dir.filePath("second.log")});
  QVERIFY(!second.DevicePath().isEmpty());
  QVERIFY(PointLink(link, second.DevicePath()));

  // The port is reopened every second: the drive is found again well within 3 s.
  QTRY_VERIFY_WITH_TIMEOUT(monitor.Err().contains("reconnected after"), 3000);
  QTRY_VERIFY_WITH_TIMEOUT(monitor.Samples() >= samplesBefore + 3, 3000);
  QCOMPARE(monitor.Process().state(), QProcess::Running);
  QCOMPARE(monitor.Err().count("reconnected after"), 1);

  // Reconnecting reads and probes; it never writes.
  for (const QString& log : {dir.filePath("first.log"), dir.filePath("second.log")}) {
    const QStringList frames = ReceivedFrames(log);
    QVERIFY2(!frames.isEmpty(), qPrintable(log));
    for (const QString& frame : frames) QVERIFY2(IsProbeOrMonitorRead(frame), qPrintable(frame));
  }
  QVERIFY(ReceivedFrames(dir.filePath("second.log")).contains(":P901????\\r"));
}

void TestQaltctlReconnect::monitorWithoutReconnectExitsOnALostDrive_data() {
  QTest::addColumn<QStringList>("driveOptions");
  QTest::addColumn<bool>("stopDrive");
  QTest::addColumn<QString>("errContains");
  QTest::newRow("port lost") << QStringList{} << true << "lost";
  QTest::newRow("drive falls silent")
      << QStringList{"--silent-after", "20"} << false << "Drive not responding";
}

void TestQaltctlReconnect::monitorWithoutReconnectExitsOnALostDrive() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drive is served on a pseudo-terminal");
#endif
  QFETCH(QStringList, driveOptions);
  QFETCH(bool, stopDrive);
  QFETCH(QString, errContains);
  test::SimProcess drive(driveOptions);
  QVERIFY(!drive.DevicePath().isEmpty());
  MonitorRun monitor(drive.DevicePath(), {"--no-reconnect"});
  QTRY_VERIFY_WITH_TIMEOUT(monitor.Samples() >= 3, 5000);
  if (stopDrive) drive.Stop();

  QVERIFY(monitor.Process().waitForFinished(5000));
  QCOMPARE(monitor.Process().exitCode(), 3);
  QVERIFY2(monitor.Err().contains(errContains), qPrintable(monitor.Err()));
  QVERIFY(!monitor.Err().contains("reopening"));
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctlReconnect)
#include "tst_qaltctl_reconnect.moc"
