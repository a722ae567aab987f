// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "support/qaltctl_process.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {
namespace {

// A simulated drive with its --log file.
struct LoggedDrive {
  // The log path is ready before the simulator starts because log is declared before sim, and
  // members are initialised in that order. Swapping the two declarations would pass the simulator
  // a string that is not yet constructed.
  LoggedDrive(const QTemporaryDir& dir, const QString& name, const QStringList& options)
      : log(dir.filePath(name + ".log")), sim(options + QStringList{"--log", log}) {}
  QString log;
  test::SimProcess sim;
};

}  // namespace

// qaltctl --port auto: the one drive that answers on any port, found by probing them all.
class TestQaltctlAutoPort : public QObject {
  Q_OBJECT

 private slots:
  void findsTheOneDrive_data();
  void findsTheOneDrive();
  void autoTakesNoOtherPort();
  void networkPortsAreNeverProbed();
};

void TestQaltctlAutoPort::findsTheOneDrive_data() {
  QTest::addColumn<QList<QStringList>>("drives");  // each drive's simulator options
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<int>("connectedTo");  // the drive probe ran on; -1 for none
  QTest::addColumn<QString>("errorText");
  const QStringList silent = {"--silent"};
  // The empty option list at index 1 is the drive that answers, so connectedTo is 1 and the test
  // puts that drive's port in place of %1.
  QTest::newRow("one of three answers")
      << QList<QStringList>{silent, {}, silent} << 0 << 1 << "the drive answered on %1";
  QTest::newRow("none answers") << QList<QStringList>{silent, silent} << 3 << -1
                                << "No drive answered on any port";
  QTest::newRow("two answer") << QList<QStringList>{{}, silent, {"--model", "0061"}} << 2 << -1
                              << "2 drives answered: choose one of them with --port PORT";
}

void TestQaltctlAutoPort::findsTheOneDrive() {
  QFETCH(QList<QStringList>, drives);
  QFETCH(int, exitCode);
  QFETCH(int, connectedTo);
  QFETCH(QString, errorText);
  QTemporaryDir dir;
  std::vector<std::unique_ptr<LoggedDrive>> sims;
  QStringList ports;
  // Ports are collected in the order of drives, so ports[i] belongs to drives[i]; the checks below
  // rely on that.
  for (int i = 0; i < drives.size(); ++i) {
    sims.push_back(std::make_unique<LoggedDrive>(dir, QString::number(i), drives[i]));
    QVERIFY(!sims.back()->sim.DevicePath().isEmpty());
    ports << sims.back()->sim.DevicePath();
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The ports travel as one string joined with the platform's path list separator, a colon on
  // Linux.
  environment.insert("QALT_EXTRA_PORTS", ports.join(QDir::listSeparator()));
  environment.insert("XDG_DATA_HOME", dir.filePath("data"));
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  const test::QaltctlResult run = test::RunQaltctl({"--port", "auto", "probe"}, environment);
  QCOMPARE(run.exitCode, exitCode);
  if (connectedTo >= 0) {
    QCOMPARE(run.out, QString("connected\n"));
    QVERIFY2(run.err.contains(errorText.arg(ports[connectedTo])), qPrintable(run.err));
  } else {
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(errorText), qPrintable(run.err));
    // Every port is listed with what it said, the drives with who they are.
    for (int i = 0; i < drives.size(); ++i) {
      // The expected text is derived from the options: none means model 0071, exactly --silent
      // means no answer, and anything else is taken for the 0061 drive. A new row with other
      // options needs a case of its own here.
      const QString said = drives[i].isEmpty()                    ? ": drive 0071, software 0106"
                           : drives[i] == QStringList{"--silent"} ? ": no answer"
                                                                  : ": drive 0061, software 0106";
      QVERIFY2(run.err.contains("qaltctl: " + ports[i] + said), qPrintable(run.err));
    }
  }
  // Nothing but reads reached any drive.
  static const QRegularExpression read(R"(^:P[0-9]{3}\?\?\?\?\\r$)");
  // The pattern ends in a backslash and the letter r, the way the log spells a carriage return. A
  // frame with value digits where the four question marks stand does not match.
  for (const auto& drive : sims) {
    for (const QString& frame : test::ReceivedFrames(drive->log)) {
      QVERIFY2(read.match(frame).hasMatch(), qPrintable(frame));
    }
  }
}

void TestQaltctlAutoPort::autoTakesNoOtherPort() {
  // The named port does not exist, so exit code 2 instead of 3 shows that the combination itself
  // is turned down as a usage error.
  const test::QaltctlResult run =
      test::RunQaltctl({"--port", "auto", "--port", "/dev/qalt-no-such-port", "probe"});
  QCOMPARE(run.exitCode, 2);
  QVERIFY2(run.err.contains("--port auto finds the one drive there is"), qPrintable(run.err));
}

// A device server named among the extra ports may serve other drives than the one meant: it is
// listed, but --port auto never opens it, and its name is not cut into device names.
void TestQaltctlAutoPort::networkPortsAreNeverProbed() {
  QTemporaryDir dir;
  LoggedDrive drive(dir, "silent", {"--silent"});
  QVERIFY(!drive.sim.DevicePath().isEmpty());
  QTcpServer server;
  QVERIFY(server.listen(QHostAddress::LocalHost));
  const QString network = "tcp://127.0.0.1:" + QString::number(server.serverPort());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QALT_EXTRA_PORTS",
                     QStringList{drive.sim.DevicePath(), network}.join(QDir::listSeparator()));
  environment.insert("XDG_DATA_HOME", dir.filePath("data"));
  environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));

  const test::QaltctlResult run = test::RunQaltctl({"--port", "auto", "probe"}, environment);

  QCOMPARE(run.exitCode, 3);
  // Every port probed is listed with what it said: the drive's device and the system's own
  // ports, each a device there is.
  static const QRegularExpression probed("^qaltctl: (.*): ");
  QStringList ports;
  for (const QString& line : run.err.split('\n')) {
    if (const QRegularExpressionMatch port = probed.match(line); port.hasMatch()) {
      ports << port.captured(1);
    }
  }
  QVERIFY2(ports.contains(drive.sim.DevicePath()), qPrintable(run.err));
  for (const QString& port : ports) QVERIFY2(QFileInfo::exists(port), qPrintable(run.err));
  QVERIFY(!server.waitForNewConnection(100));
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctlAutoPort)
#include "tst_qaltctl_auto_port.moc"
