// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "support/files.h"
#include "support/monitor_run.h"
#include "support/qaltctl_process.h"
#include "support/ser2net_process.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {
namespace {

using test::MonitorRun;
using test::ReceivedFrames;
using test::Ser2netProcess;

// A simulated drive with its --log file, in the test's folder.
struct LoggedDrive {
  LoggedDrive(const QTemporaryDir& dir, const QString& name)
      : log(dir.filePath(name + ".log")), sim({"--no-pace", "--log", log}) {}
  // Declared before sim because sim's options are built from it, and members are initialised in
  // declaration order.
  QString log;
  test::SimProcess sim;
};

// Two drives that take the same commands in the same order, and so stay alike: one on the serial
// line, one behind a ser2net of the scheme the rows use now. Kept from row to row, each row
// looking at the frames logged since it began.
struct DrivePair {
  explicit DrivePair(const QTemporaryDir& dir) : direct(dir, "direct"), bridged(dir, "bridged") {}
  LoggedDrive direct;
  LoggedDrive bridged;
  std::unique_ptr<Ser2netProcess> server;
  bool telnet = false;
};

QStringList WithPaths(QStringList list, const QTemporaryDir& dir, const QString& run) {
  for (QString& item : list) item.replace("{dir}", dir.path()).replace("{run}", run);
  return list;
}

// The frames a drive took in since `fromByte` of its log, with the probes before its first
// answer counted as one: how many probes of 40 ms it takes to be heard depends on the machine's
// load, on either path.
QStringList FramesAfterTheProbes(const QString& log, qint64 fromByte) {
  QStringList frames = ReceivedFrames(log, fromByte);
  while (frames.size() > 1 && frames[0] == ":P901????\\r" && frames[1] == frames[0]) {
    frames.removeFirst();
  }
  return frames;
}

// A write ends in a value instead of four question marks, so it matches none of these forms.
bool IsProbeOrMonitorRead(const QString& frame) {
  return frame == ":P901????\\r" || frame == ":P000????\\r" ||
         (frame.startsWith(":U0") && frame.endsWith("????\\r"));
}

}  // namespace

// qaltctl reaching simulated drives through ser2net, as through a serial device server on the
// plant network: raw TCP and RFC 2217 give the drive the very frames a direct serial line does.
class TestQaltctlNetwork : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void sameFramesAsTheSerialLine_data();
  void sameFramesAsTheSerialLine();
  void fourDrivesThroughFourPorts();
  void monitorResumesWhenTheServerComesBack_data();
  void monitorResumesWhenTheServerComesBack();
  void writeToAFarDriveIsConfirmed_data();
  void writeToAFarDriveIsConfirmed();
  void refusedConnectionIsAClearFailure();
  void malformedNetworkPortIsAUsageError();

 private:
  QTemporaryDir folder_;
  // The drives of sameFramesAsTheSerialLine, started by its first row.
  std::unique_ptr<DrivePair> pair_;
};

void TestQaltctlNetwork::init() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drive is served on a pseudo-terminal");
#endif
  if (Ser2netProcess::Program().isEmpty()) {
    QSKIP("ser2net is not installed (Debian package ser2net; scripts/setup.sh installs it)");
  }
}

void TestQaltctlNetwork::sameFramesAsTheSerialLine_data() {
  QTest::addColumn<bool>("telnet");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("given");  // the content of {dir}/in.qalt; empty: none
  QTest::addColumn<QString>("written");   // a file the run leaves, compared too; empty for none
  // A few records of three sheets, the last sheet first: each is read back or written alike
  // however long the file, and the values of Pn904 and its speeds are read from the drive.
  const QByteArray few = "P9880002\r\nP5120105\r\nP3050064\r\nP1000064\r\n";
  for (const bool telnet : {false, true}) {
    const char* scheme = telnet ? "rfc2217" : "tcp";
    QTest::addRow("%s probe", scheme) << telnet << QStringList{"probe"} << QByteArray() << "";
    QTest::addRow("%s read", scheme)
        << telnet << QStringList{"read", "Pn904", "Pn100"} << QByteArray() << "";
    QTest::addRow("%s write", scheme)
        << telnet << QStringList{"write", "Pn100", "07D0"} << QByteArray() << "";
    QTest::addRow("%s save", scheme)
        << telnet << QStringList{"save", "{dir}/{run}.qalt"} << QByteArray() << "{dir}/{run}.qalt";
    QTest::addRow("%s load", scheme) << telnet << QStringList{"load", "{dir}/in.qalt"} << few << "";
    QTest::addRow("%s monitor tick", scheme)
        << telnet << QStringList{"monitor", "--count", "1", "--csv"} << QByteArray() << "";
  }
}

void TestQaltctlNetwork::sameFramesAsTheSerialLine() {
  QFETCH(bool, telnet);
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, given);
  QFETCH(QString, written);
  QTemporaryDir dir;
  if (!given.isEmpty()) test::WriteBytes(dir.filePath("in.qalt"), given);
  if (!pair_) pair_ = std::make_unique<DrivePair>(folder_);
  LoggedDrive& direct = pair_->direct;
  LoggedDrive& bridged = pair_->bridged;
  QVERIFY(!direct.sim.DevicePath().isEmpty());
  QVERIFY(!bridged.sim.DevicePath().isEmpty());
  if (!pair_->server || pair_->telnet != telnet) {
    pair_->server.reset();  // lets go of the bridged drive's line first
    pair_->server =
        std::make_unique<Ser2netProcess>(folder_.path(), QStringList{bridged.sim.DevicePath()});
    pair_->telnet = telnet;
  }
  const qint64 directStart = test::LoggedBytes(direct.log);
  const qint64 bridgedStart = test::LoggedBytes(bridged.log);

  const test::QaltctlResult overSerial = test::RunQaltctl(
      QStringList{"--port", direct.sim.DevicePath()} + WithPaths(arguments, dir, "direct"));
  QCOMPARE(overSerial.exitCode, 0);

  const QString port = telnet ? pair_->server->At(0).Telnet() : pair_->server->At(0).Raw();
  const test::QaltctlResult overNetwork =
      test::RunQaltctl(QStringList{"--port", port} + WithPaths(arguments, dir, "bridged"));
  QVERIFY2(overNetwork.exitCode == 0, qPrintable(overNetwork.err));

  const QStringList frames = FramesAfterTheProbes(direct.log, directStart);
  QVERIFY(!frames.isEmpty());
  QCOMPARE(FramesAfterTheProbes(bridged.log, bridgedStart), frames);
  if (arguments.front() == "monitor") {
    // The drive's quantities move with time: the header and one sample line each.
    QCOMPARE(overNetwork.out.section('\n', 0, 0), overSerial.out.section('\n', 0, 0));
    QCOMPARE(overNetwork.out.count('\n'), 2);
  } else {
    QCOMPARE(overNetwork.out, QString(overSerial.out).replace("direct", "bridged"));
  }
  if (!written.isEmpty()) {
    QCOMPARE(test::ReadBytes(WithPaths({written}, dir, "bridged").front()),
             test::ReadBytes(WithPaths({written}, dir, "direct").front()));
  }
}

void TestQaltctlNetwork::fourDrivesThroughFourPorts() {
  QTemporaryDir dir;
  std::vector<std::unique_ptr<LoggedDrive>> drives;
  QStringList devices;
  for (int n = 0; n < 4; ++n) {
    drives.push_back(std::make_unique<LoggedDrive>(dir, QString::number(n)));
    QVERIFY(!drives.back()->sim.DevicePath().isEmpty());
    devices << drives.back()->sim.DevicePath();
  }
  // The server gets the devices in the order of the drives, so At(n) leads to drive n.
  Ser2netProcess server(dir.path(), devices);
  // Two drives over raw TCP, two over RFC 2217, all at once.
  const QStringList ports{server.At(0).Raw(), server.At(1).Telnet(), server.At(2).Raw(),
                          server.At(3).Telnet()};
  QStringList arguments;
  for (const QString& port : ports) arguments << "--port" << port;
  const test::QaltctlResult run =
      test::RunQaltctl(arguments + QStringList{"save", dir.filePath("drive-{port}.qalt")});
  QVERIFY2(run.exitCode == 0, qPrintable(run.err));
  for (const auto& drive : drives) {
    // The number of probes depends on the machine's load, so the test only asks that every drive
    // was reached at least once.
    QCOMPARE(ReceivedFrames(drive->log).count(":P901????\\r") >= 1, true);
  }
  // Each drive gave all its parameters, into a file of its own.
  QCOMPARE(QDir(dir.path()).entryList({"drive-*.qalt"}).size(), 4);
}

void TestQaltctlNetwork::monitorResumesWhenTheServerComesBack_data() {
  QTest::addColumn<bool>("telnet");
  QTest::newRow("tcp") << false;
  QTest::newRow("rfc2217") << true;
}

void TestQaltctlNetwork::monitorResumesWhenTheServerComesBack() {
  QFETCH(bool, telnet);
  QTemporaryDir dir;
  LoggedDrive drive(dir, "drive");
  QVERIFY(!drive.sim.DevicePath().isEmpty());
  Ser2netProcess server(dir.path(), {drive.sim.DevicePath()});
  MonitorRun monitor(telnet ? server.At(0).Telnet() : server.At(0).Raw());
  // Waiting for three samples makes sure the monitor is really reading before the connection is
  // cut.
  QTRY_VERIFY_WITH_TIMEOUT(monitor.Samples() >= 3, 5000);

  // Only the server stops. The drive keeps running, so its log spans the time before and after the
  // break.
  server.Stop();
  QTRY_VERIFY2_WITH_TIMEOUT(monitor.Err().contains("reopening the port every second"),
                            qPrintable(monitor.Err()), 5000);
  // Counted while the connection is down, so the three further samples awaited below must come
  // from after the reconnection.
  const int samplesBefore = monitor.Samples();
  // The monitor was given its address once, at the start, so the server has to be reachable there
  // again for it to reconnect.
  QVERIFY(server.Start());
  QTRY_VERIFY2_WITH_TIMEOUT(monitor.Err().contains("reconnected after"), qPrintable(monitor.Err()),
                            4000);
  QTRY_VERIFY_WITH_TIMEOUT(monitor.Samples() >= samplesBefore + 3, 3000);
  // Still running means that the same process lived through the break, without being started
  // again.
  QCOMPARE(monitor.Process().state(), QProcess::Running);

  // Reconnecting probes and reads; it never writes.
  for (const QString& frame : ReceivedFrames(drive.log)) {
    QVERIFY2(IsProbeOrMonitorRead(frame), qPrintable(frame));
  }
}

void TestQaltctlNetwork::writeToAFarDriveIsConfirmed_data() {
  monitorResumesWhenTheServerComesBack_data();
}

// A drive far away on the plant network, each reply 200 ms after its request: past a read's
// reply timeout, which its resend covers, and so past the one wait a write had for its echo.
// With the default reply timeout the write is reported as the drive took it.
void TestQaltctlNetwork::writeToAFarDriveIsConfirmed() {
  QFETCH(bool, telnet);
  QTemporaryDir dir;
  test::SimProcess sim({"--no-pace", "--latency", "200"});
  QVERIFY(!sim.DevicePath().isEmpty());
  Ser2netProcess server(dir.path(), {sim.DevicePath()});
  const QString port = telnet ? server.At(0).Telnet() : server.At(0).Raw();

  const test::QaltctlResult written = test::RunQaltctl({"--port", port, "write", "Pn100", "0123"});
  QVERIFY2(written.exitCode == 0, qPrintable(written.err));
  QCOMPARE(written.err, QString());

  const test::QaltctlResult read = test::RunQaltctl({"--port", port, "read", "Pn100"});
  QVERIFY2(read.exitCode == 0, qPrintable(read.err));
  QCOMPARE(read.out, QString("Pn100 0123\n"));
}

void TestQaltctlNetwork::refusedConnectionIsAClearFailure() {
  const QString port = "tcp://127.0.0.1:" + QString::number(test::FreeLoopbackPort());
  const test::QaltctlResult run = test::RunQaltctl({"--port", port, "probe"});
  QCOMPARE(run.exitCode, 3);
  QVERIFY2(run.err.contains("Cannot open port " + port), qPrintable(run.err));
  // "No such file" is the system's wording for a missing device path, and would mislead a user who
  // gave a network address.
  QVERIFY(!run.err.contains("No such file"));
}

void TestQaltctlNetwork::malformedNetworkPortIsAUsageError() {
  // The address has a path where the port number belongs. It is refused as a usage error with exit
  // code 2, while a well-formed address that can't be opened ends with 3.
  const test::QaltctlResult run =
      test::RunQaltctl({"--port", "tcp://127.0.0.1/dev/ttyS0", "probe"});
  QCOMPARE(run.exitCode, 2);
  QVERIFY2(run.err.contains("is not a network port"), qPrintable(run.err));
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctlNetwork)
#include "tst_qaltctl_network.moc"
