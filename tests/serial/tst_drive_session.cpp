// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <memory>
#include <stdexcept>
#include <vector>

#include "context/app_context.h"
#include "core/clock.h"
#include "serial/drive_session.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"

namespace qalt {
namespace {

using Execution = DriveSession::Execution;

// A session over the in-process simulated drive in real time, so that its thread can run;
// the drive answers at once.
struct SessionRig {
  // The members below get their values from their own initializers before the session is built;
  // only the way jobs are run is left to the test.
  explicit SessionRig(Execution execution) : session(context, execution) {}

  // Declaration order matters: the clock comes first because the drive and the context are built
  // on it, and the session comes last so that it is destroyed first, while what it works on still
  // exists.
  SteadyClock clock;
  DriveSimulator drive{clock};
  // Each backend made here talks to the same simulated drive, so what a test sets or counts
  // through rig.drive is what the session's port meets.
  AppContext context{clock, [this](const std::string&) {
                       return std::make_unique<SimulatedSerialBackend>(drive, clock);
                     }};
  DriveSession session;

  // Opens the port on the session's thread, where it is used.
  void Open() {
    session.Start(
        "open", [](DriveAccess& s) { s.connector.OpenPort(); }, nullptr);
    QVERIFY(WaitUntilIdle());
  }
  bool WaitUntilIdle() {
    // qWaitFor runs this thread's events while it polls, so a job's done callback can be delivered
    // here. After 5000 ms it gives up and returns false, which the callers turn into a failure.
    return QTest::qWaitFor([this] { return !session.Busy(); }, 5000);
  }
};

}  // namespace

// Each test builds its own SessionRig, starts jobs on it and waits until it is idle before reading
// what they left in local variables. That wait is what lets plain variables be shared with the
// session's thread.
class TestDriveSession : public QObject {
  Q_OBJECT

 private slots:
  void jobsRunAwayFromTheWindowThread();
  void secondJobIsRefusedWhileOneRuns_data();
  void secondJobIsRefusedWhileOneRuns();
  void queuedRequestsRunInOrderOnceIdle();
  void errorOfAJobReachesItsDone();
  void storeJobsMergeTheirResultsBeforeDone();
  void cancelStopsBeforeTheNextExchange();
  void shutdownStopsTheJobAndClosesThePort();
  void writesDecidedInAnEarlierConnectionAreRefused_data();
  void writesDecidedInAnEarlierConnectionAreRefused();
};

void TestDriveSession::jobsRunAwayFromTheWindowThread() {
  SessionRig rig(Execution::OwnThread);
  QThread* jobThread = nullptr;
  QThread* doneThread = nullptr;

  rig.session.Start(
      "where", [&](DriveAccess&) { jobThread = QThread::currentThread(); },
      [&](std::exception_ptr) { doneThread = QThread::currentThread(); });

  // So short a job may already have ended on its own thread, so this expects Busy to hold until
  // this thread has run its events.
  QVERIFY(rig.session.Busy());
  QVERIFY(rig.WaitUntilIdle());
  // Checked first because a null pointer, left by a job that never ran, would pass the comparison
  // below as well.
  QVERIFY(jobThread != nullptr);
  QVERIFY(jobThread != QThread::currentThread());
  QCOMPARE(doneThread, QThread::currentThread());
}

// The two rows differ in where the second Start can come from while the first job runs: the test's
// thread, or the inside of the job itself.
void TestDriveSession::secondJobIsRefusedWhileOneRuns_data() {
  QTest::addColumn<bool>("ownThread");
  QTest::newRow("own thread") << true;
  QTest::newRow("caller's thread") << false;
}

void TestDriveSession::secondJobIsRefusedWhileOneRuns() {
  QFETCH(bool, ownThread);
  SessionRig rig(ownThread ? Execution::OwnThread : Execution::CallerThread);
  rig.Open();
  // Starts as true so that an attempt that was never made fails the test too.
  bool secondStarted = true;
  bool secondRan = false;
  QString whatRuns;

  rig.session.Start(
      "Reading Pn1xx",
      [&](DriveAccess& s) {
        // Every job in this class that reads a parameter enters parameter mode first.
        s.flags.EnterParameterMode();
        s.link.ReadParameter(100);
        // Run on the caller's thread, the job holds that thread until it ends, so the only moment
        // to try a second one is from within.
        if (!ownThread) {
          secondStarted = rig.session.Start(
              "second", [&](DriveAccess&) { secondRan = true; }, nullptr);
          whatRuns = rig.session.CurrentJob();
        }
      },
      nullptr);
  // With its own thread the job leaves this one free. No events run here between the two Start
  // calls, so the first job still counts as running.
  if (ownThread) {
    secondStarted = rig.session.Start(
        "second", [&](DriveAccess&) { secondRan = true; }, nullptr);
    whatRuns = rig.session.CurrentJob();
  }
  QVERIFY(rig.WaitUntilIdle());

  QVERIFY(!secondStarted);
  QVERIFY(!secondRan);
  QCOMPARE(whatRuns, QString("Reading Pn1xx"));
  QCOMPARE(rig.session.CurrentJob(), QString());
}

// Requests made while a job runs wait for it, keep their order, and one made twice under the
// same key runs once.
void TestDriveSession::queuedRequestsRunInOrderOnceIdle() {
  SessionRig rig(Execution::OwnThread);
  QStringList ran;
  // The 50 ms sleep keeps the session busy while the four requests below are made.
  rig.session.Start(
      "first", [](DriveAccess&) { QThread::msleep(50); },
      [&](std::exception_ptr) { ran << "first done"; });

  rig.session.WhenIdle("write-back 1", [&] { ran << "write-back"; });
  rig.session.WhenIdle("tab change", [&] { ran << "tab"; });
  // Same key as the first request: the earlier one keeps both its place and its action, so
  // "write-back again" must not show up in the list.
  rig.session.WhenIdle("write-back 1", [&] { ran << "write-back again"; });
  rig.session.WhenIdle({}, [&] { ran << "unkeyed"; });
  QVERIFY(ran.isEmpty());
  QVERIFY(rig.WaitUntilIdle());
  // One more round of events, in case the session is already idle while a request is still waiting
  // to be run.
  QCoreApplication::processEvents();

  QCOMPARE(ran, (QStringList{"first done", "write-back", "tab", "unkeyed"}));
  // On an idle session the request runs inside the call itself; no events are processed before the
  // next line looks for it.
  rig.session.WhenIdle("idle", [&] { ran << "at once"; });
  QCOMPARE(ran.last(), QString("at once"));
}

void TestDriveSession::errorOfAJobReachesItsDone() {
  SessionRig rig(Execution::OwnThread);
  QString caught;
  rig.session.Start(
      "failing", [](DriveAccess&) { throw std::runtime_error("Drive not responding"); },
      [&](std::exception_ptr error) {
        // An exception_ptr gives up its exception only by being rethrown. This must not be done
        // with a null one, but here the job always throws.
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          caught = e.what();
        }
      });
  QVERIFY(rig.WaitUntilIdle());
  QCOMPARE(caught, QString("Drive not responding"));
}

// The job reads into its copy while the live store takes an entry; both survive the merge.
void TestDriveSession::storeJobsMergeTheirResultsBeforeDone() {
  SessionRig rig(Execution::OwnThread);
  rig.Open();
  rig.drive.SetValueText(101, "00C8");
  ValueStore& live = rig.context.Values;
  // Typed before the job starts, so the entry is there when the job begins; the one typed later
  // must win over both this and the drive's value.
  live.StoreEnteredText(102, "0123");
  QString seenInDone;

  // The done callback reads the live store, not the one handed to the job, so finding "00C8" there
  // shows that the merge came first.
  rig.session.StartOnStore(
      "read",
      [](DriveAccess& s, ValueStore& store) {
        s.flags.EnterParameterMode();
        store.StoreDriveText(101, s.link.ReadParameter(101));
        store.StoreDriveText(102, s.link.ReadParameter(102));
      },
      [&](std::exception_ptr) { seenInDone = QString::fromStdString(live.Text(101)); });
  live.StoreEnteredText(102, "0456");  // typed while the job ran
  QVERIFY(rig.WaitUntilIdle());

  QCOMPARE(seenInDone, QString("00C8"));
  // Parameter 101 was read and not touched by the user, so it is marked 1 as coming from the
  // drive; 102, typed meanwhile, ends with 0.
  QCOMPARE(live.FromDriveMark(101), std::uint8_t{1});
  // The entry keeps what the user typed, not the drive's value read meanwhile: the next
  // write-back sends the user's text.
  QCOMPARE(live.Text(102), std::string("0456"));
  QCOMPARE(live.PendingWriteMark(102), std::uint8_t{1});
  QCOMPARE(live.FromDriveMark(102), std::uint8_t{0});
}

void TestDriveSession::cancelStopsBeforeTheNextExchange() {
  SessionRig rig(Execution::OwnThread);
  rig.Open();
  std::vector<std::string> read;
  bool cancelled = false;
  rig.session.Start(
      "many reads",
      [&](DriveAccess& s) {
        s.flags.EnterParameterMode();
        // 100 to 120 is 21 reads, and with 5 ms after each the job lasts at least 105 ms, so the
        // cancel after about 20 ms falls in the middle.
        for (std::uint16_t n = 100; n <= 120; ++n) {
          read.push_back(s.link.ReadParameter(n));
          QThread::msleep(5);
        }
      },
      [&](std::exception_ptr error) {
        try {
          std::rethrow_exception(error);
        } catch (const ExchangeCancelled&) {
          cancelled = true;
        } catch (...) {
        }
      });
  QTest::qWait(20);

  rig.session.Cancel();
  QVERIFY(rig.WaitUntilIdle());

  QVERIFY(cancelled);
  QVERIFY(!read.empty());
  QVERIFY(read.size() < 21);
  // Each request the drive received also gave the job its answer. A cancel that cut an exchange
  // short would leave one request more than there are values read.
  QCOMPARE(rig.drive.ReadRequests(), read.size());
}

void TestDriveSession::shutdownStopsTheJobAndClosesThePort() {
  SessionRig rig(Execution::OwnThread);
  rig.Open();
  bool doneRan = false;
  // The loop has no exit of its own, so only an exception out of the link can end this job.
  rig.session.Start(
      "endless reads",
      [](DriveAccess& s) {
        s.flags.EnterParameterMode();
        for (;;) s.link.ReadParameter(100);
      },
      [&](std::exception_ptr) { doneRan = true; });
  QTest::qWait(20);

  // No wait follows: when Shutdown returns, the port must already be closed, which the next check
  // relies on.
  rig.session.Shutdown();

  QVERIFY(!rig.context.MSComm1.PortOpen());
  // Gives a done callback that was still queued its chance to run; without this the check below
  // would prove nothing.
  QCoreApplication::processEvents();
  QVERIFY(!doneRan);  // the window is going away: nothing is shown any more
  QVERIFY(!rig.session.Start(
      "after", [](DriveAccess&) {}, nullptr));
}

void TestDriveSession::writesDecidedInAnEarlierConnectionAreRefused_data() {
  QTest::addColumn<bool>("decidedBefore");
  QTest::newRow("decided on the drive that answers now") << false;
  QTest::newRow("decided on the drive before the reconnection") << true;
}

// A job that begins another connection (as a reconnection does) leaves every write decided on
// the connection before it without effect, whoever forgets to check: the link refuses it.
void TestDriveSession::writesDecidedInAnEarlierConnectionAreRefused() {
  QFETCH(bool, decidedBefore);
  SessionRig rig(Execution::OwnThread);
  rig.Open();
  const ConnectionEpoch before = rig.session.Connection();
  // Set up after Open and before the reconnection, so the count of 1 covers the reconnection
  // alone.
  QSignalSpy began(&rig.session, &DriveSession::ConnectionBegan);
  rig.session.Start(
      "reconnect", [](DriveAccess& s) { s.link.BeginConnection(); }, nullptr);
  QVERIFY(rig.WaitUntilIdle());
  QCOMPARE(began.size(), 1);
  QVERIFY(rig.session.Connection() != before);
  // The value store must move to the new connection together with the session.
  QCOMPARE(rig.context.Values.Connection(), rig.session.Connection());
  // Forgets the frames received so far, so that the count at the end covers the write job alone.
  rig.drive.ClearReceivedFrames();

  QString caught;
  const ConnectionEpoch decidedIn = decidedBefore ? before : rig.session.Connection();
  rig.session.Start(
      "write",
      [decidedIn](DriveAccess& s) {
        // The write carries the connection it was decided in. The job makes no check of its own,
        // so a refusal can only come from the link.
        s.link.WriteParameter(ConfirmedWrite::Entry(decidedIn, 106, "0014"));
      },
      [&](std::exception_ptr error) {
        try {
          // The done callback also runs after a job that succeeded, then with a null error, which
          // must not be rethrown.
          if (error) std::rethrow_exception(error);
        } catch (const StaleConnectionError&) {
          caught = "stale";
        }
      });
  QVERIFY(rig.WaitUntilIdle());

  QCOMPARE(caught, decidedBefore ? QString("stale") : QString());
  // A refused write must stop before the wire: 0 frames for the old connection, exactly 1 for the
  // current one.
  QCOMPARE(rig.drive.ReceivedFrames().size(), std::size_t(decidedBefore ? 0 : 1));
}

}  // namespace qalt

// The test class is declared in a .cpp, so its moc output has to be included below; without it the
// Q_OBJECT class would not link.
QTEST_MAIN(qalt::TestDriveSession)
#include "tst_drive_session.moc"
