// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <vector>

#include "context/app_context.h"
#include "core/clock.h"
#include "gui/app/main_form.h"
#include "gui/connection/comm_form.h"
#include "journal/journal_file.h"
#include "serial/port_factory.h"
#include "storage/app_data.h"
#include "support/preferences_folder.h"
#include "support/scripted_dialogs.h"
#include "support/ser2net_process.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

#ifdef Q_OS_UNIX
#include <signal.h>  // kill(): the signals a session manager or a terminal sends
#endif

using namespace std::chrono_literals;

namespace qalt {
namespace {

// The window as the program makes it, with the drive session on its own thread, in real time.
// The window is made by Open, after the link's reply timeout is set, and ends with Exit.
struct ExitRig {
  void Open(std::chrono::milliseconds replyTimeout = 150ms) {
    context.Link.SetReplyTimeout(replyTimeout);
    form = std::make_unique<TMainForm>(context, dialogs);
  }
  void Connect(const QString& port) {
    form->CommForm()->ComboBox1->setEditText(port);
    form->CommForm()->btnConnect->click();
  }
  // File > Exit, and the window goes as it does when the program ends: at once, with whatever the
  // window thread had still to do left undone.
  void Exit() {
    form->Action("Exit1")->trigger();
    stillBusy = form->DriveBusy();
    form.reset();
  }

  test::PreferencesFolder preferences;
  SteadyClock clock;
  test::ScriptedDialogs dialogs;
  AppContext context{clock, MakePortFactory(clock)};
  std::unique_ptr<TMainForm> form;
  bool stillBusy = true;
};

// A device server that is switched off: connection attempts to its port get no answer at all.
// A listener that takes none of its connections, with its queue already full, drops them.
class SwitchedOffServer {
 public:
  explicit SwitchedOffServer(quint16 port) {
    listener_.setListenBacklogSize(0);
    listening_ = listener_.listen(QHostAddress::LocalHost, port);
    listener_.pauseAccepting();
    for (int i = 0; i < 3; ++i) {
      queued_.push_back(std::make_unique<QTcpSocket>());
      queued_.back()->connectToHost(QHostAddress::LocalHost, listener_.serverPort());
    }
    QTest::qWait(100);
  }
  bool Listening() const { return listening_; }

 private:
  QTcpServer listener_;
  bool listening_ = false;
  std::vector<std::unique_ptr<QTcpSocket>> queued_;
};

QStringList Writes(const QStringList& frames) {
  QStringList writes;
  for (const QString& frame : frames) {
    if (frame.startsWith(":P") && !frame.contains('?')) writes << frame;
  }
  return writes;
}

#ifdef Q_OS_LINUX
// Whether the process has a handler of its own for `signal`, as /proc shows it.
bool CatchesSignal(qint64 pid, int signal) {
  QFile status(QString("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool read = false;
    const qulonglong caught = line.mid(7).trimmed().toULongLong(&read, 16);
    return read && (caught >> (signal - 1)) & 1;
  }
  return false;
}
#endif

}  // namespace

// Exit, closing the window or a signal while a job waits on the line or the network: the job
// gives up its wait, the session's thread ends, and the program ends normally, with every write
// the drive took in the journal.
class TestProgramExit : public QObject {
  Q_OBJECT

 private slots:
  void exitWhileAJobWaitsEndsItsThread_data();
  void exitWhileAJobWaitsEndsItsThread();
  void exitDuringOpenJournalsEveryWriteTheDriveTook();
  void terminationSignalEndsTheProgramNormally_data();
  void terminationSignalEndsTheProgramNormally();
};

void TestProgramExit::exitWhileAJobWaitsEndsItsThread_data() {
  QTest::addColumn<QString>("wait");
  QTest::newRow("RFC 2217 server that never sets the line") << "rfc2217 set-up";
  QTest::newRow("reconnection to a device server switched off") << "tcp connect";
  QTest::newRow("drive fallen silent, reply timeout 3 s") << "silent drive";
}

void TestProgramExit::exitWhileAJobWaitsEndsItsThread() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drive is served on a pseudo-terminal");
#endif
  QFETCH(QString, wait);
  QTemporaryDir dir;
  ExitRig rig;
  if (wait == "rfc2217 set-up") {
    // Takes the connection and says nothing: the Telnet negotiation never comes.
    QTcpServer mute;
    QVERIFY(mute.listen(QHostAddress::LocalHost, 0));
    rig.Open();
    rig.Connect("rfc2217://127.0.0.1:" + QString::number(mute.serverPort()));
    QVERIFY(mute.waitForNewConnection(5000));
    QVERIFY(rig.form->DriveBusy());
    rig.Exit();
  } else if (wait == "tcp connect") {
    if (test::Ser2netProcess::Program().isEmpty()) {
      QSKIP("ser2net is not installed (Debian package ser2net; scripts/setup.sh installs it)");
    }
    test::SimProcess drive({"--no-pace"});
    QVERIFY(!drive.DevicePath().isEmpty());
    test::Ser2netProcess server(dir.path(), {drive.DevicePath()});
    const QString port = server.At(0).Raw();
    rig.Open();
    rig.Connect(port);
    QTRY_VERIFY_WITH_TIMEOUT(rig.form->isVisible() && !rig.form->DriveBusy(), 5000);
    server.Stop();
    const SwitchedOffServer switchedOff(server.At(0).rawPort);
    QVERIFY(switchedOff.Listening());
    QTRY_COMPARE_WITH_TIMEOUT(rig.form->StatusText(),
                              "PortOpen=" + port + " — lost, reconnecting...", 5000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.form->DriveBusy(), 5000);
    rig.Exit();
  } else {
    const QString log = dir.filePath("drive.log");
    test::SimProcess drive({"--no-pace", "--silent-after", "6", "--log", log});
    QVERIFY(!drive.DevicePath().isEmpty());
    rig.Open(3000ms);
    rig.Connect(drive.DevicePath());
    // The probe and the wait for late replies take the long timeout too.
    QTRY_VERIFY_WITH_TIMEOUT(rig.form->isVisible() && !rig.form->DriveBusy(), 20000);
    rig.form->Action("Setup_Parameters")->trigger();
    // Five answers connected, the sixth is the first read of Parameter > Settings: the second waits
    // out its reply timeout.
    QTRY_VERIFY_WITH_TIMEOUT(test::ReceivedFrames(log).size() > 6, 5000);
    QVERIFY(rig.form->DriveBusy());
    rig.Exit();
    // Nothing more went out: the read in flight was not sent again once the program ended.
    const qsizetype sent = test::ReceivedFrames(log).size();
    QTest::qWait(500);
    QCOMPARE(test::ReceivedFrames(log).size(), sent);
  }
  QVERIFY(!rig.stillBusy);
}

void TestProgramExit::exitDuringOpenJournalsEveryWriteTheDriveTook() {
#ifndef Q_OS_UNIX
  QSKIP("the simulated drive is served on a pseudo-terminal");
#endif
  QTemporaryDir dir;
  const QString log = dir.filePath("drive.log");
  // Paced at 9600 baud: an upload takes seconds, and an Exit finds a write on the line.
  test::SimProcess drive({"--log", log});
  QVERIFY(!drive.DevicePath().isEmpty());
  ExitRig rig;
  rig.Open();
  rig.Connect(drive.DevicePath());
  QTRY_VERIFY_WITH_TIMEOUT(rig.form->isVisible() && !rig.form->DriveBusy(), 5000);
  rig.form->Action("BackupBeforeOpen1")->setChecked(false);
  QFile::copy(qEnvironmentVariable("QALT_FIXTURES") + "/drive_0071.qalt", dir.filePath("in.qalt"));
  rig.dialogs.filesToOpen << dir.filePath("in.qalt");
  rig.form->Action("Open2")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(Writes(test::ReceivedFrames(log)).size() >= 40, 10000);
  rig.Exit();

  // The drive echoes every write it takes in: each is in the journal, in order.
  const QStringList written = Writes(test::ReceivedFrames(log));
  QVERIFY(written.size() < 300);  // stopped part-way
  QStringList journalled;
  for (const WriteRecord& record : JournalFile(JournalPath().toStdString()).ReadAll()) {
    if (record.accepted) {
      journalled << QString(":P%1%2\\r")
                        .arg(record.parameter, 3, 10, QChar('0'))
                        .arg(QString::fromStdString(record.after));
    }
  }
  QCOMPARE(journalled, written);
}

void TestProgramExit::terminationSignalEndsTheProgramNormally_data() {
#ifdef Q_OS_UNIX
  QTest::addColumn<int>("signal");
  QTest::newRow("SIGTERM") << int(SIGTERM);
  QTest::newRow("SIGINT") << int(SIGINT);
  QTest::newRow("SIGHUP") << int(SIGHUP);
#endif
}

// The program as it is started, its Connect dialog up: a logout, kill or Ctrl+C in the terminal
// ends it as Exit does, with status 0.
void TestProgramExit::terminationSignalEndsTheProgramNormally() {
#ifndef Q_OS_LINUX
  QSKIP("whether the program took the signal is read from /proc");
#else
  QFETCH(int, signal);
  QProcess qalt;
  qalt.start(test::BinaryPath("qalt"), {});
  QVERIFY(qalt.waitForStarted(5000));
  // Sent before the program is ready for it, the signal would end it the system's way.
  QTRY_VERIFY_WITH_TIMEOUT(CatchesSignal(qalt.processId(), signal), 10000);

  ::kill(static_cast<pid_t>(qalt.processId()), signal);

  QVERIFY(qalt.waitForFinished(10000));
  QCOMPARE(qalt.exitStatus(), QProcess::NormalExit);
  QCOMPARE(qalt.exitCode(), 0);
#endif
}

}  // namespace qalt

QTEST_MAIN(qalt::TestProgramExit)
#include "tst_program_exit.moc"
