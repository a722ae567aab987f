// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "journal/journal_file.h"
#include "support/files.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

#ifdef Q_OS_UNIX
#include <signal.h>  // kill(): Ctrl+C and SIGTERM sent to qaltctl
#endif

namespace qalt {
namespace {

QStringList Writes(const QStringList& frames) {
  QStringList writes;
  for (const QString& frame : frames) {
    if (frame.startsWith(":P") && !frame.contains('?')) writes << frame;
  }
  return writes;
}

// qaltctl on one simulated drive with its --log file, its journal in a folder of the test's own,
// running while the test sends it a signal.
class StoppedRun {
 public:
  explicit StoppedRun(const QStringList& driveOptions)
      : log_(dir_.filePath("drive.log")), drive_(driveOptions + QStringList{"--log", log_}) {
    QDir(dir_.path()).mkpath("data");
  }

  bool Started() const { return !drive_.DevicePath().isEmpty(); }
  QStringList Frames() const { return test::ReceivedFrames(log_); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

  void Start(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dir_.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    qaltctl_.setProcessEnvironment(environment);
    qaltctl_.start(test::BinaryPath("qaltctl"),
                   QStringList{"--port", drive_.DevicePath()} + arguments);
  }
  QProcess& Process() { return qaltctl_; }

  // The writes the journal says the drive took, as the frames that carried them.
  QStringList JournalledWrites() const {
    QStringList writes;
    const JournalFile journal(dir_.filePath("data/qalt/write-journal.jsonl").toStdString());
    for (const WriteRecord& record : journal.ReadAll()) {
      if (!record.accepted) continue;
      writes << QString(":P%1%2\\r")
                    .arg(record.parameter, 3, 10, QChar('0'))
                    .arg(QString::fromStdString(record.after));
    }
    return writes;
  }

 private:
  QTemporaryDir dir_;
  QString log_;
  test::SimProcess drive_;
  QProcess qaltctl_;
};

}  // namespace

// Ctrl+C or SIGTERM while qaltctl works on one drive stops it at its next wait, not where the
// system would cut it off: it exits 130, and every write the drive took is in the journal.
class TestQaltctlStop : public QObject {
  Q_OBJECT

 private slots:
  void stoppedLoadJournalsEveryWriteTheDriveTook_data();
  void stoppedLoadJournalsEveryWriteTheDriveTook();
  void stopEndsTheWaitForASilentDrive_data();
  void stopEndsTheWaitForASilentDrive();
};

void TestQaltctlStop::stoppedLoadJournalsEveryWriteTheDriveTook_data() {
#ifdef Q_OS_UNIX
  QTest::addColumn<int>("signal");
  QTest::newRow("Ctrl+C") << int(SIGINT);
  QTest::newRow("SIGTERM") << int(SIGTERM);
#endif
}

void TestQaltctlStop::stoppedLoadJournalsEveryWriteTheDriveTook() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drive is served on a pseudo-terminal");
#else
  QFETCH(int, signal);
  // Paced at 9600 baud, a load takes seconds: a signal finds a write on the line.
  StoppedRun run({});
  QVERIFY(run.Started());
  test::WriteBytes(run.Path("in.qalt"), test::Fixture("drive_0071.qalt"));
  run.Start({"load", run.Path("in.qalt")});
  QTRY_VERIFY_WITH_TIMEOUT(Writes(run.Frames()).size() >= 40, 10000);

  ::kill(static_cast<pid_t>(run.Process().processId()), signal);

  QVERIFY(run.Process().waitForFinished(10000));
  QCOMPARE(run.Process().exitStatus(), QProcess::NormalExit);
  QCOMPARE(run.Process().exitCode(), 130);
  const QString err = QString::fromUtf8(run.Process().readAllStandardError());
  QVERIFY2(err.contains("The upload was stopped"), qPrintable(err));
  const QStringList written = Writes(run.Frames());
  QVERIFY(written.size() < 300);
  QCOMPARE(run.JournalledWrites(), written);
#endif
}

void TestQaltctlStop::stopEndsTheWaitForASilentDrive_data() {
#ifdef Q_OS_UNIX
  QTest::addColumn<int>("signal");
  QTest::addColumn<QStringList>("driveOptions");
  // With a reply timeout of 3 s each probe waits almost as long, and each read three times.
  QTest::newRow("Ctrl+C while probing") << int(SIGINT) << QStringList{"--silent"};
  QTest::newRow("SIGTERM while probing") << int(SIGTERM) << QStringList{"--silent"};
  QTest::newRow("SIGTERM while reading") << int(SIGTERM) << QStringList{"--silent-after", "3"};
#endif
}

void TestQaltctlStop::stopEndsTheWaitForASilentDrive() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drive is served on a pseudo-terminal");
#else
  QFETCH(int, signal);
  QFETCH(QStringList, driveOptions);
  StoppedRun run(driveOptions);
  QVERIFY(run.Started());
  run.Start({"--reply-timeout", "3000", "read", "Pn100"});
  // The request the drive leaves unanswered is out.
  const qsizetype answered = driveOptions.contains("--silent") ? 0 : 3;
  QTRY_VERIFY_WITH_TIMEOUT(run.Frames().size() > answered, 30000);

  ::kill(static_cast<pid_t>(run.Process().processId()), signal);

  QVERIFY(run.Process().waitForFinished(10000));
  QCOMPARE(run.Process().exitStatus(), QProcess::NormalExit);
  QCOMPARE(run.Process().exitCode(), 130);
  const qsizetype sent = run.Frames().size();
  QCOMPARE(sent, answered + 1);
#endif
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestQaltctlStop)
#include "tst_qaltctl_stop.moc"
