// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "support/files.h"
#include "support/qaltctl_process.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

#ifdef Q_OS_UNIX
#include <signal.h>  // kill(): Ctrl+C sent to qaltctl
#endif

namespace qalt {
namespace {

using Result = test::QaltctlResult;

// A simulated drive with its --log file, in the test's folder.
struct LoggedDrive {
  LoggedDrive(const QTemporaryDir& dir, const QString& name, const QStringList& options)
      : log(dir.filePath(name + ".log")), sim(options + QStringList{"--log", log}) {}
  // The members are initialised in the order they are declared, so log has to stay above sim: the
  // simulator's option list is built from it.
  QString log;
  test::SimProcess sim;
};

using Drives = std::vector<std::unique_ptr<LoggedDrive>>;

// Starts one drive per entry, each with its options; false when one did not start.
bool StartDrives(const QTemporaryDir& dir, const std::vector<QStringList>& options, Drives& drives,
                 QStringList& portOptions) {
  for (const QStringList& driveOptions : options) {
    // The drive is named after the number of drives already held, so the logs become 0.log, 1.log
    // and so on. The unique_ptr keeps each drive at a fixed address while the vector grows.
    drives.push_back(
        std::make_unique<LoggedDrive>(dir, QString::number(drives.size()), driveOptions));
    // An empty device path is the sign of a failed start. The failed drive stays in the list but
    // gets no --port option, so callers must stop when this returns false.
    if (drives.back()->sim.DevicePath().isEmpty()) return false;
    // Options are added in the order of the drives, which lets the tests match port i of the
    // command line with drives[i].
    portOptions << "--port" << drives.back()->sim.DevicePath();
  }
  return true;
}

using test::ReceivedFrames;

bool IsWrite(const QString& frame) {
  return frame.startsWith(":P") && !frame.contains('?');
}

QStringList Writes(const QStringList& frames) {
  QStringList writes;
  for (const QString& frame : frames) {
    if (IsWrite(frame)) writes << frame;
  }
  return writes;
}

// The write frames a load of `file` sends, in order: every record but Pn900 and Pn901.
QStringList UploadFrames(const QByteArray& file) {
  QStringList frames;
  for (const QByteArray& record : file.split('\n')) {
    // Trimming removes the carriage return of a CRLF line, and turns the piece after the final
    // newline into an empty string that the next line skips.
    const QString text = QString::fromLatin1(record.trimmed());
    if (text.isEmpty() || text.startsWith("P900") || text.startsWith("P901")) continue;
    // The frame ends in a backslash and the letter r, two visible characters, because it is
    // compared with the text form that ReceivedFrames gives. The record P3050064 becomes
    // ":P3050064" plus those two.
    frames << ":" + text + "\\r";
  }
  return frames;
}

// The simulated drive's values, with Pn305 changed so that a drive refusing it notices.
QByteArray FileToLoad() {
  // The value goes from hex 00C8 (200) to 0064 (100). The record must be in the fixture exactly as
  // spelled here, since replace() returns the bytes unchanged when it finds nothing.
  return test::Fixture("drive_0071.qalt").replace("P30500C8", "P3050064");
}

QJsonArray PortsOfSummary(const QString& json) {
  // Text that is not valid JSON yields an empty array here, so a caller sees it as a wrong number
  // of ports.
  return QJsonDocument::fromJson(json.toUtf8()).object().value("ports").toArray();
}

}  // namespace

// qaltctl on several ports at once, against simulated drives on pseudo-terminals: what each drive
// received, what each port reports, and the summary.
class TestQaltctlMany : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void eachDriveEndsItsOwnWay();
  void loadChecksEachDriveAgainstItsOwnSpeeds();
  void prefixesEveryLineWithItsPort();
  void saveWritesAFilePerDrive();
  void saveWithoutPortInTheNameReadsNothing_data();
  void saveWithoutPortInTheNameReadsNothing();
  void refusesWhatCannotRunOnSeveralPorts_data();
  void refusesWhatCannotRunOnSeveralPorts();
  void ctrlCReportsEveryDrivesProgress();

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

void TestQaltctlMany::init() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drives are served on pseudo-terminals");
#endif
  // QtTest calls init() before every test function and data row. Replacing the pointer deletes the
  // previous folder, so a log or saved file from an earlier test can't be counted in this one.
  dir_ = std::make_unique<QTemporaryDir>();
}

// A file that lowers only Pn904: the drive whose speeds lie above the new maximum is written
// nothing, the drive whose speeds are within it takes the file.
void TestQaltctlMany::loadChecksEachDriveAgainstItsOwnSpeeds() {
  test::WriteBytes(dir_->filePath("in.qalt"), "P90407D0\r\n");
  test::WriteBytes(dir_->filePath("slow.qalt"), test::Fixture("drive_0071.qalt")
                                                    .replace("P3110BB8", "P31107D0")
                                                    .replace("P4060BB8", "P40607D0")
                                                    .replace("P407F448", "P407F830"));
  Drives drives;
  QStringList ports;
  QVERIFY(StartDrives(*dir_,
                      {{"--no-pace"}, {"--no-pace", "--values", dir_->filePath("slow.qalt")}},
                      drives, ports));

  const Result result =
      test::RunQaltctl(ports + QStringList{"--json", "load", dir_->filePath("in.qalt")});

  QCOMPARE(result.exitCode, 1);
  const QJsonArray reports = PortsOfSummary(result.out);
  QCOMPARE(reports.size(), 2);
  QCOMPARE(reports[0].toObject().value("result").toString(),
           QString("refused: outside the limits of Pn904"));
  QCOMPARE(reports[0].toObject().value("exit_code").toInt(), 1);
  QCOMPARE(reports[1].toObject().value("result").toString(), QString("ok"));
  QCOMPARE(Writes(ReceivedFrames(drives[0]->log)), QStringList());
  QCOMPARE(Writes(ReceivedFrames(drives[1]->log)), QStringList{":P90407D0\\r"});
}

// A good drive, one refusing Pn305 and a silent one: none holds up or changes what the others do.
void TestQaltctlMany::eachDriveEndsItsOwnWay() {
  test::WriteBytes(dir_->filePath("in.qalt"), FileToLoad());
  Drives drives;
  QStringList ports;
  QVERIFY(StartDrives(*dir_, {{"--no-pace"}, {"--no-pace", "--refuse", "Pn305"}, {"--silent"}},
                      drives, ports));

  const Result result =
      test::RunQaltctl(ports + QStringList{"--json", "load", dir_->filePath("in.qalt")});

  QCOMPARE(result.exitCode, 3);
  const QJsonObject summary = QJsonDocument::fromJson(result.out.toUtf8()).object();
  QCOMPARE(summary.value("command").toString(), QString("load"));
  QCOMPARE(summary.value("exit_code").toInt(), 3);
  const QJsonArray reports = summary.value("ports").toArray();
  QCOMPARE(reports.size(), 3);
  const QStringList results{"ok", "refused at Pn305", "not responding"};
  const QList<int> exitCodes{0, 1, 3};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject report = reports[i].toObject();
    QCOMPARE(report.value("port").toString(), drives[std::size_t(i)]->sim.DevicePath());
    QCOMPARE(report.value("result").toString(), results[i]);
    QCOMPARE(report.value("exit_code").toInt(), exitCodes[i]);
  }
  QCOMPARE(reports[0].toObject().value("model").toString(), QString("0071"));
  QVERIFY(reports[2].toObject().value("model").isNull());
  // The silent drive is given up after the Connect dialog's ten probes of 40 ms.
  QVERIFY(reports[2].toObject().value("seconds").toDouble() < 2.0);
  QVERIFY(reports[1]
              .toObject()
              .value("messages")
              .toArray()[0]
              .toString()
              .contains("did not confirm the write of Pn305"));

  // Each drive received exactly its own run: a probe, the read of who it is (Pn000, Pn901), which
  // also gives the summary its model, then its writes.
  const QStringList uploaded = UploadFrames(FileToLoad());
  QCOMPARE(uploaded.size(), 309);
  const QStringList connected{":P901????\\r", ":P000????\\r", ":P901????\\r"};
  const QStringList good = ReceivedFrames(drives[0]->log);
  QCOMPARE(good.mid(0, 3), connected);
  QCOMPARE(good.mid(3), uploaded);
  const QStringList refusing = ReceivedFrames(drives[1]->log);
  QCOMPARE(refusing.mid(0, 3), connected);
  QCOMPARE(refusing.mid(3), uploaded.mid(0, uploaded.indexOf(":P3050064\\r") + 1));
  const QStringList silent = ReceivedFrames(drives[2]->log);
  QCOMPARE(silent, QStringList(10, ":P901????\\r"));
}

// Output for a log: every line after its port, in the order given by a port list, then the table.
void TestQaltctlMany::prefixesEveryLineWithItsPort() {
  Drives drives;
  QStringList ports;
  QVERIFY(StartDrives(*dir_, {{"--no-pace"}, {"--silent"}}, drives, ports));
  const QString good = drives[0]->sim.DevicePath();
  const QString silent = drives[1]->sim.DevicePath();
  // The list mixes a comment, a blank line, leading spaces and a CRLF ending. Only the two device
  // paths may be taken from it, in this order.
  test::WriteBytes(dir_->filePath("ports.txt"),
                   ("# line 1\n" + good + "\n\n  " + silent + "\r\n").toUtf8());

  const Result result =
      test::RunQaltctl({"--ports-from", dir_->filePath("ports.txt"), "read", "Pn904", "Pn100"});

  QCOMPARE(result.exitCode, 3);
  // The whole error output is compared, so the good drive must add nothing to it.
  QCOMPARE(result.err, silent + ": Connection time out\n");
  const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
  // Two values from the good drive, the table's header, and one table row per port.
  QCOMPARE(lines.size(), 2 + 1 + 2);
  // The parentheses around the list keep the macro from splitting its arguments at the comma
  // inside the braces.
  QCOMPARE(lines.mid(0, 2), (QStringList{good + ": Pn904 0BB8", good + ": Pn100 0190"}));
  QVERIFY(lines[2].startsWith("Port"));
  QVERIFY(lines[2].contains("Model") && lines[2].contains("Result") && lines[2].contains("Time"));
  QVERIFY(lines[3].startsWith(good) && lines[3].contains(" 0071 ") && lines[3].contains(" ok "));
  QVERIFY(lines[4].startsWith(silent) && lines[4].contains(" - ") &&
          lines[4].contains(" not responding "));
  // The escape character starts terminal colour and cursor sequences, which must not end up in
  // output that is captured to a log.
  QVERIFY(!result.out.contains('\x1b') && !result.err.contains('\x1b'));
}

void TestQaltctlMany::saveWritesAFilePerDrive() {
  Drives drives;
  QStringList ports;
  QVERIFY(StartDrives(*dir_, {{"--no-pace"}, {"--no-pace"}}, drives, ports));

  // Both drives are of model 0071, so only {port} keeps their files apart. The name is given
  // without an extension, and .qalt is expected to be added.
  const Result result =
      test::RunQaltctl(ports + QStringList{"save", dir_->filePath("line-{port}-{model}")});

  QCOMPARE(result.exitCode, 0);
  for (const auto& drive : drives) {
    // /dev/pts/5 gives _dev_pts_5: the port's slashes never lead into another folder.
    const QString name =
        "line-" + QString(drive->sim.DevicePath()).replace('/', '_') + "-0071.qalt";
    QCOMPARE(test::ReadBytes(dir_->filePath(name)), test::Fixture("drive_0071.qalt"));
    QVERIFY2(result.out.contains("Saved 311 parameters to " + dir_->filePath(name)),
             qPrintable(result.out));
  }
  // The pattern leaves out the simulators' own logs, which lie in the same folder, and shows that
  // no further output file was left behind.
  QCOMPARE(QDir(dir_->path()).entryList({"line-*"}).size(), 2);
}

void TestQaltctlMany::saveWithoutPortInTheNameReadsNothing_data() {
  QTest::addColumn<QString>("fileName");
  QTest::newRow("no placeholder") << "line.qalt";
  // Two drives of one model would write the same file.
  QTest::newRow("only the model") << "line-{model}.qalt";
}

void TestQaltctlMany::saveWithoutPortInTheNameReadsNothing() {
  QFETCH(QString, fileName);
  Drives drives;
  QStringList ports;
  QVERIFY(StartDrives(*dir_, {{"--no-pace"}, {"--no-pace"}}, drives, ports));

  const Result result = test::RunQaltctl(ports + QStringList{"save", dir_->filePath(fileName)});

  QCOMPARE(result.exitCode, 2);
  QVERIFY2(result.err.contains("needs {port} in the file name"), qPrintable(result.err));
  // Empty logs show that the file name is refused before a single frame goes out, even a probe.
  for (const auto& drive : drives) QCOMPARE(ReceivedFrames(drive->log), QStringList());
  // The pattern covers both rows, including a file literally named with the unreplaced {model}.
  QCOMPARE(QDir(dir_->path()).entryList({"line*"}), QStringList());
}

void TestQaltctlMany::refusesWhatCannotRunOnSeveralPorts_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("errContains");
  QTest::newRow("one port twice") << QStringList{"--port", "demo", "--port", "demo", "probe"}
                                  << "port demo is given twice";
  // The two paths differ as text but lead to the same file, so comparing the arguments as typed
  // would not reveal the duplicate.
  QTest::newRow("one device through a link")
      << QStringList{"--port", "{dir}/link", "--port", "{dir}/device", "probe"} << "is given twice";
  QTest::newRow("monitor on two ports")
      << QStringList{"--port", "demo", "--port", "{dir}/device", "monitor"}
      << "monitor watches one drive";
  QTest::newRow("port list missing")
      << QStringList{"--ports-from", "{dir}/no-such-list", "probe"} << "cannot read the port list";
}

void TestQaltctlMany::refusesWhatCannotRunOnSeveralPorts() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, errContains);
  test::WriteBytes(dir_->filePath("device"), "");
  QVERIFY(QFile::link(dir_->filePath("device"), dir_->filePath("link")));
  // QtTest runs the data function before init(), when this test's folder does not exist yet. The
  // rows therefore hold {dir}, and it is filled in here.
  for (QString& argument : arguments) argument.replace("{dir}", dir_->path());

  const Result result = test::RunQaltctl(arguments);

  QCOMPARE(result.exitCode, 2);
  QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
  QCOMPARE(result.out, QString());
}

void TestQaltctlMany::ctrlCReportsEveryDrivesProgress() {
#ifdef Q_OS_UNIX
  test::WriteBytes(dir_->filePath("in.qalt"), FileToLoad());
  Drives drives;
  QStringList ports;
  // Paced at 9600 baud, a load takes about 6.5 s: long enough to be stopped part-way.
  QVERIFY(StartDrives(*dir_, {{}, {}, {}}, drives, ports));
  QProcess qaltctl;
  qaltctl.start(test::BinaryPath("qaltctl"),
                ports + QStringList{"--json", "load", dir_->filePath("in.qalt")});
  QVERIFY(qaltctl.waitForStarted());
  // Stopped once every drive has taken some writes, with hundreds still to come.
  const auto everyDriveWriting = [&drives] {
    return std::all_of(drives.begin(), drives.end(), [](const auto& drive) {
      return Writes(ReceivedFrames(drive->log)).size() >= 5;
    });
  };
  QTRY_VERIFY_WITH_TIMEOUT(everyDriveWriting(), 20000);

  ::kill(static_cast<pid_t>(qaltctl.processId()), SIGINT);

  QVERIFY(qaltctl.waitForFinished(5000));
  QCOMPARE(qaltctl.exitStatus(), QProcess::NormalExit);
  QCOMPARE(qaltctl.exitCode(), 130);
  const QJsonArray reports = PortsOfSummary(QString::fromUtf8(qaltctl.readAllStandardOutput()));
  QCOMPARE(reports.size(), 3);
  const QRegularExpression stopped("^stopped: (\\d+) written, the last (Pn\\d\\d\\d)$");
  for (int i = 0; i < 3; ++i) {
    const QJsonObject report = reports[i].toObject();
    const QRegularExpressionMatch match = stopped.match(report.value("result").toString());
    QVERIFY2(match.hasMatch(), qPrintable(report.value("result").toString()));
    QVERIFY(report.value("messages")
                .toArray()[0]
                .toString()
                .startsWith("The upload was stopped: " + match.captured(1) +
                            " parameters were written, the last of "
                            "them " +
                            match.captured(2)));
    // What it says is what the drive got.
    const QStringList writes = Writes(ReceivedFrames(drives[std::size_t(i)]->log));
    QCOMPARE(QString::number(writes.size()), match.captured(1));
    QVERIFY(writes.size() > 0 && writes.size() < 309);
    QVERIFY(writes.last().startsWith(":P" + match.captured(2).mid(2)));
  }
  QVERIFY(QString::fromUtf8(qaltctl.readAllStandardError())
              .contains("stopping every drive after its exchange in flight"));
#endif
}

}  // namespace qalt

// The guiless main creates a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(qalt::TestQaltctlMany)
#include "tst_qaltctl_many.moc"
