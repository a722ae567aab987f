// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "support/sim_process.h"

namespace {

// Sends a request on the device and collects the reply up to its '\r', waiting no longer
// than a generous bound for each character.
QByteArray Exchange(const QString& devicePath, const QByteArray& request) {
  // O_NOCTTY keeps the device from becoming the controlling terminal of the test process. With
  // O_NONBLOCK neither open nor read can hang, so the waiting is left to poll and its time limit.
  const int fd = open(devicePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  // This text has no '\r' at its end, so it fails both the comparison with an expected reply and
  // the check for a finished one.
  if (fd < 0) return "open failed";
  QByteArray reply;
  // A failed or partial write skips the reading and gives an empty reply.
  if (write(fd, request.constData(), static_cast<size_t>(request.size())) == request.size()) {
    pollfd watched{fd, POLLIN, 0};
    // The 5000 ms start anew for each piece that arrives, so they bound a pause and not the whole
    // exchange. The loop ends as soon as the collected bytes end in '\r'; for two requests in one
    // write it may therefore return with the first reply alone.
    while (!reply.endsWith('\r') && poll(&watched, 1, 5000) > 0) {
      char buffer[64];
      const ssize_t count = read(fd, buffer, sizeof buffer);
      // Zero means end of file and a negative count an error; either way the bytes collected so
      // far are returned.
      if (count <= 0) break;
      reply.append(buffer, count);
    }
  }
  close(fd);
  return reply;
}

// The lines of a --log file with their time stamps taken off; a line without a well-formed
// stamp, or with one earlier than the line before, shows as an error in the list.
QStringList UnstampedLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {"(no log file)"};
  const QByteArray content = file.readAll();
  // An empty log passes and gives an empty list, but one that has content must end with a line
  // feed. Splitting then leaves an empty last piece, which the loop skips.
  if (!content.isEmpty() && !content.endsWith('\n')) return {"(last line unfinished)"};
  const QRegularExpression stamped("^(\\d+\\.\\d{3}) (.*)$");
  QStringList lines;
  double previous = 0;
  for (const QByteArray& line : content.split('\n')) {
    if (line.isEmpty()) continue;
    const QRegularExpressionMatch match = stamped.match(QString::fromLatin1(line));
    // Equal stamps are accepted, because two frames can come within the same millisecond. A bad
    // line does not change previous, so the next one is still measured against the last good
    // stamp.
    if (!match.hasMatch() || match.captured(1).toDouble() < previous) {
      lines << "(bad stamp) " + QString::fromLatin1(line);
      continue;
    }
    previous = match.captured(1).toDouble();
    lines << match.captured(2);
  }
  return lines;
}

// The file name is fixed, so a second call with the same folder replaces the first content. All
// rows of a data function are built before the first of them runs, so at most one row there can
// use this helper per folder.
QString ValuesFile(const QTemporaryDir& dir, const QByteArray& content) {
  const QString path = dir.filePath("drive.qalt");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(content);
  return path;
}

}  // namespace

// Starts the real qalt-drive-sim as a separate process and checks what can be seen from outside:
// replies on its device, the log file, exit codes and the output streams. The details of the
// protocol are tested in-process on DriveSimulator.
class TestDriveSimProgram : public QObject {
  Q_OBJECT

 private slots:
  void answersOnItsDevice_data();
  void answersOnItsDevice();
  void logsEveryFrameAsItComes_data();
  void logsEveryFrameAsItComes();
  void stopsCleanlyOnTerminate();
  void rejectsBadUsage_data();
  void rejectsBadUsage();

 private:
  // Belongs to the test object because data rows hold paths into it, which the started program
  // opens only later.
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
  // 0FA0 is 4000, where the first row reads the default 0BB8 (3000), so the reply proves that the
  // file was loaded.
  QTest::newRow("values file") << QStringList{"--values", ValuesFile(dir_, "P9040FA0\r\n")}
                               << QByteArray(":P904????\r") << QByteArray(":P9040FA0\r");
  QTest::newRow("write echoed") << QStringList{} << QByteArray(":P10007D0\r")
                                << QByteArray(":P10007D0\r");
}

void TestDriveSimProgram::answersOnItsDevice() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, request);
  QFETCH(QByteArray, reply);

  // A new process per row, so a value written in one row cannot be read in another.
  qalt::test::SimProcess sim(arguments);
  QVERIFY2(sim.DevicePath().startsWith('/'), qPrintable(sim.DevicePath()));
  QCOMPARE(Exchange(sim.DevicePath(), request), reply);
}

void TestDriveSimProgram::logsEveryFrameAsItComes_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QList<QByteArray>>("writes");  // each waits for one reply
  QTest::addColumn<QStringList>("lines");

  QTest::newRow("paced read") << QStringList{} << QList<QByteArray>{":P904????\r"}
                              << QStringList{":P904????\\r -> :P9040BB8\\r"};
  // Each write opens and closes the device anew. That the last read returns 07D0 shows that the
  // drive keeps its values from one opening to the next.
  QTest::newRow("exchanges one after another")
      << QStringList{} << QList<QByteArray>{":P904????\r", ":P10007D0\r", ":P100????\r"}
      << QStringList{":P904????\\r -> :P9040BB8\\r", ":P10007D0\\r -> :P10007D0\\r",
                     ":P100????\\r -> :P10007D0\\r"};
  // Both frames go in one write because the first gets no reply: sent alone, it would make
  // Exchange wait until its time limit and return nothing.
  QTest::newRow("frame not understood")
      << QStringList{"--no-pace"} << QList<QByteArray>{":X1\r:P904????\r"}
      << QStringList{":X1\\r -> no reply", ":P904????\\r -> :P9040BB8\\r"};
  QTest::newRow("fault in the reply")
      << QStringList{"--garbage-every", "1"} << QList<QByteArray>{":P904????\r"}
      << QStringList{":P904????\\r -> :P904#?Z!\\r"};
  // Paced, the second request is still on the line while the first reply is.
  QTest::newRow("request before the reply, paced")
      << QStringList{} << QList<QByteArray>{":P904????\r:P000????\r"}
      << QStringList{":P904????\\r -> :P9040BB8\\r", ":P000????\\r -> :P0000071\\r OVERLAP"};
  QTest::newRow("request before the reply, unpaced: the reply was out at once")
      << QStringList{"--no-pace"} << QList<QByteArray>{":P904????\r:P000????\r"}
      << QStringList{":P904????\\r -> :P9040BB8\\r", ":P000????\\r -> :P0000071\\r"};
}

// The log is read while the drive still runs: every line must be out by the time its reply is.
void TestDriveSimProgram::logsEveryFrameAsItComes() {
  QFETCH(QStringList, arguments);
  QFETCH(QList<QByteArray>, writes);
  QFETCH(QStringList, lines);

  // A new folder for each row, so no lines of an earlier row are in the log. It is declared before
  // sim and is therefore removed after the process object is gone.
  QTemporaryDir dir;
  const QString log = dir.filePath("frames.log");
  qalt::test::SimProcess sim(arguments + QStringList{"--log", log});
  QVERIFY2(sim.DevicePath().startsWith('/'), qPrintable(sim.DevicePath()));
  for (const QByteArray& bytes : writes) QVERIFY(Exchange(sim.DevicePath(), bytes).endsWith('\r'));
  QCOMPARE(UnstampedLines(log), lines);
}

void TestDriveSimProgram::stopsCleanlyOnTerminate() {
  QProcess process;
  process.start(qalt::test::BinaryPath("qalt-drive-sim"), {});
  // The first output shows that the program is up; a signal sent straight after start could hit it
  // before it is ready to handle one.
  QVERIFY(process.waitForReadyRead(5000));
  process.terminate();
  QVERIFY(process.waitForFinished(5000));
  // A process that a signal kills outright is reported as CrashExit, so NormalExit proves that the
  // program ended by itself.
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(process.exitCode(), 0);
}

void TestDriveSimProgram::rejectsBadUsage_data() {
  QTest::addColumn<QStringList>("arguments");

  QTest::newRow("unknown option") << QStringList{"--fast"};
  QTest::newRow("bad latency") << QStringList{"--latency", "soon"};
  QTest::newRow("log file in a missing folder")
      << QStringList{"--log", dir_.filePath("none/frames.log")};
  QTest::newRow("values file missing") << QStringList{"--values", dir_.filePath("none.qalt")};
  // The record is well formed, but no parameter has the number 050.
  QTest::newRow("values file with a bad record")
      << QStringList{"--values", ValuesFile(dir_, "P0500064\r\n")};
}

void TestDriveSimProgram::rejectsBadUsage() {
  QFETCH(QStringList, arguments);

  QProcess process;
  process.start(qalt::test::BinaryPath("qalt-drive-sim"), arguments);
  // If the program accepted the arguments it would go on running, and this wait would fail after 5
  // seconds.
  QVERIFY(process.waitForFinished(5000));
  QCOMPARE(process.exitCode(), 2);
  // No device path may be printed when the start fails, since a caller reads standard output to
  // learn it.
  QCOMPARE(process.readAllStandardOutput(), QByteArray());
  const QByteArray error = process.readAllStandardError();
  // Exactly one finished line: a usage text of several lines would fail here, and so would
  // silence.
  QVERIFY2(error.endsWith('\n') && error.count('\n') == 1, error.constData());
}

// The guiless main creates a QCoreApplication without needing a display.
QTEST_GUILESS_MAIN(TestDriveSimProgram)
#include "tst_drive_sim_program.moc"
