#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "support/sim_process.h"

namespace {

// Sends a request on the device and collects the reply up to its '\r', waiting no longer
// than a generous bound for each character.
QByteArray Exchange(const QString& devicePath, const QByteArray& request) {
  const int fd = open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return "open failed";
  QByteArray reply;
  if (write(fd, request.constData(), static_cast<size_t>(request.size())) == request.size()) {
    pollfd watched{fd, POLLIN, 0};
    while (!reply.endsWith('\r') && poll(&watched, 1, 5000) > 0) {
      char buffer[64];
      const ssize_t count = read(fd, buffer, sizeof buffer);
      if (count <= 0) break;
      reply.append(buffer, count);
    }
  }
  close(fd);
  return reply;
}

QString ValuesFile(const QTemporaryDir& dir, const QByteArray& content) {
  const QString path = dir.filePath("drive.qalt");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
  return path;
}

}  // namespace

class TestDriveSimProgram : public QObject {
  Q_OBJECT

 private slots:
  void answersOnItsDevice_data();
  void answersOnItsDevice();
  void stopsCleanlyOnTerminate();
  void rejectsBadUsage_data();
  void rejectsBadUsage();

 private:
  QTemporaryDir dir_;
};

void TestDriveSimProgram::answersOnItsDevice_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<QByteArray>("reply");

  QTest::newRow("paced read") << QStringList{} << QByteArray(":P904????\r")
                              << QByteArray(":P9040BB8\r");
  QTest::newRow("model, unpaced") << QStringList{"--model", "0160", "--no-pace"}
                                  << QByteArray(":P000????\r") << QByteArray(":P0000160\r");
  QTest::newRow("missing parameter") << QStringList{"--missing", "Pn904"}
                                     << QByteArray(":P904????\r") << QByteArray(":P904None\r");
  QTest::newRow("values file") << QStringList{"--values", ValuesFile(dir_, "P9040FA0\r\n")}
                               << QByteArray(":P904????\r") << QByteArray(":P9040FA0\r");
  QTest::newRow("write echoed") << QStringList{} << QByteArray(":P10007D0\r")
                                << QByteArray(":P10007D0\r");
}

void TestDriveSimProgram::answersOnItsDevice() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, request);
  QFETCH(QByteArray, reply);

  qalt::test::SimProcess sim(arguments);
  QVERIFY2(sim.DevicePath().startsWith('/'), qPrintable(sim.DevicePath()));
  QCOMPARE(Exchange(sim.DevicePath(), request), reply);
}

void TestDriveSimProgram::stopsCleanlyOnTerminate() {
  QProcess process;
  process.start(qalt::test::BinaryPath("qalt-drive-sim"), {});
  QVERIFY(process.waitForReadyRead(5000));
  process.terminate();
  QVERIFY(process.waitForFinished(5000));
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(process.exitCode(), 0);
}

void TestDriveSimProgram::rejectsBadUsage_data() {
  QTest::addColumn<QStringList>("arguments");

  QTest::newRow("unknown option") << QStringList{"--fast"};
  QTest::newRow("bad latency") << QStringList{"--latency", "soon"};
  QTest::newRow("values file missing") << QStringList{"--values", dir_.filePath("none.qalt")};
  QTest::newRow("values file with a bad record")
      << QStringList{"--values", ValuesFile(dir_, "P0500064\r\n")};
}

void TestDriveSimProgram::rejectsBadUsage() {
  QFETCH(QStringList, arguments);

  QProcess process;
  process.start(qalt::test::BinaryPath("qalt-drive-sim"), arguments);
  QVERIFY(process.waitForFinished(5000));
  QCOMPARE(process.exitCode(), 2);
  QCOMPARE(process.readAllStandardOutput(), QByteArray());
  const QByteArray error = process.readAllStandardError();
  QVERIFY2(error.endsWith('\n') && error.count('\n') == 1, error.constData());
}

QTEST_GUILESS_MAIN(TestDriveSimProgram)
#include "tst_drive_sim_program.moc"
