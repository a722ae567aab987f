// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "gui/parameter_files/progress_form.h"
#include "support/files.h"
#include "support/pty_gui_rig.h"

namespace qalt {

// Save and Open as the program runs them: the drive session on its own thread, qalt-drive-sim
// paced at 9600 baud on a pseudo-terminal. The window thread goes on while they run.
class TestCommandsOnTheSessionThread : public QObject {
  Q_OBJECT

 private slots:
  void saveShowsItsProgressWhileTheWindowRuns();
  void closingDuringSaveEndsCleanly();

 private:
  static QByteArray SimulatorLog(const QTemporaryDir& dir) {
    return test::ReadBytes(dir.filePath("drive.log"));
  }
};

// While Save reads, the window thread moves the bar, shows the window, runs a timer, and turns
// away a second command with a reason; the drive never sees two requests at once.
void TestCommandsOnTheSessionThread::saveShowsItsProgressWhileTheWindowRuns() {
#ifdef Q_OS_UNIX
  QTemporaryDir dir;
  test::PtyGuiRig rig({"--log", dir.filePath("drive.log")});
  QVERIFY(rig.WaitUntilIdle());
  QVERIFY(rig.form.isVisible());
  rig.dialogs.filesToSave << dir.filePath("saved.qalt");
  QList<int> positionsWhileBusy;
  connect(rig.form.SavePmForm()->ProgressBar1, &QProgressBar::valueChanged, this,
          [&](int position) {
            if (rig.form.Session().Busy() && rig.form.SavePmForm()->isVisible()) {
              positionsWhileBusy << position;
            }
          });
  int ticks = 0;
  QTimer timer;
  connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
  timer.start(10);

  rig.form.Action("Save2")->trigger();
  QVERIFY(rig.form.SavePmForm()->isVisible());
  QVERIFY(QTest::qWaitFor([&] { return positionsWhileBusy.size() >= 2; }, 5000));
  rig.form.Action("Setup_Parameters")->trigger();
  const QString refusal = rig.form.statusBar()->currentMessage();
  QVERIFY(rig.WaitUntilIdle(20000));

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QVERIFY2(refusal.startsWith("Busy: Saving. Settings was not started"), qPrintable(refusal));
  QCOMPARE(positionsWhileBusy, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 100}));
  QVERIFY(ticks > 100);  // Save takes over 6 s; a blocked window thread would count none
  QVERIFY(!rig.form.SavePmForm()->isVisible());
  QCOMPARE(test::ReadBytes(dir.filePath("saved.qalt")).size(), 3110);
  const QByteArray log = SimulatorLog(dir);
  // The probe, the reads of who answered (Pn000, Pn901), then Save's reads and nothing else.
  QCOMPARE(log.count('\n'), 1 + 2 + 311);
  QVERIFY(!log.contains("OVERLAP"));
#else
  QSKIP("needs a pseudo-terminal");
#endif
}

// The window closes in the middle of Save: the read in flight ends, the port is closed on the
// session's thread, no file is written and nothing more reaches the drive.
void TestCommandsOnTheSessionThread::closingDuringSaveEndsCleanly() {
#ifdef Q_OS_UNIX
  QTemporaryDir dir;
  test::PtyGuiRig rig({"--log", dir.filePath("drive.log")});
  QVERIFY(rig.WaitUntilIdle());
  rig.dialogs.filesToSave << dir.filePath("saved.qalt");
  QSignalSpy closed(&rig.form, &TMainForm::Closed);
  rig.form.Action("Save2")->trigger();
  QVERIFY(
      QTest::qWaitFor([&] { return rig.form.SavePmForm()->ProgressBar1->value() >= 20; }, 5000));

  rig.form.Action("Exit1")->trigger();

  QCOMPARE(closed.count(), 1);
  QVERIFY(!rig.form.Session().Busy());
  QVERIFY(!rig.context.MSComm1.PortOpen());
  QVERIFY(!rig.form.SavePmForm()->isVisible());
  const qsizetype requests = SimulatorLog(dir).count('\n');
  QTest::qWait(200);
  QCoreApplication::processEvents();
  QCOMPARE(SimulatorLog(dir).count('\n'), requests);
  QVERIFY(requests < 1 + 311);
  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY(!QFile::exists(dir.filePath("saved.qalt")));
  QCOMPARE(rig.dialogs.filesToSave.size(), 1);
#else
  QSKIP("needs a pseudo-terminal");
#endif
}

}  // namespace qalt

QTEST_MAIN(qalt::TestCommandsOnTheSessionThread)
#include "tst_commands_on_the_session_thread.moc"
