// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "gui/app/command_gate.h"

// Checks the two decisions CommandGate makes about a command, both as tables of plain flags with
// no window or drive behind them. Decide gives a verdict from what the command needs and what the
// session is doing; StillForTheDriveChosen is asked later, about a command that was held back, and
// compares the connection it was chosen in with the present one. The verdict type is registered
// with Qt's meta-type system here, outside the namespace as the macro requires, because the first
// table has a column of that type.
Q_DECLARE_METATYPE(qalt::CommandGate::Verdict)

namespace qalt {

// When a menu command runs, waits or is refused, in every situation the window can be in.
class TestCommandGate : public QObject {
  Q_OBJECT

 private slots:
  void decidesFromTheSituation_data();
  void decidesFromTheSituation();
  void aHeldCommandRunsOnlyForTheDriveChosen_data();
  void aHeldCommandRunsOnlyForTheDriveChosen();
};

void TestCommandGate::decidesFromTheSituation_data() {
  using Verdict = CommandGate::Verdict;
  QTest::addColumn<bool>("needsDrive");
  QTest::addColumn<bool>("needsIdle");
  QTest::addColumn<bool>("connected");
  QTest::addColumn<bool>("reconnecting");
  QTest::addColumn<bool>("busy");
  // Refines busy: with both true the session is occupied by a monitor poll, with busy alone by
  // something else. The verdicts for waiting and refusing hang on this difference.
  QTest::addColumn<bool>("monitorPolling");
  QTest::addColumn<Verdict>("verdict");
  // Commands that need nothing (Connect, Find, Export CSV) run whatever goes on.
  QTest::newRow("any time, nothing connected")
      << false << false << false << false << false << false << Verdict::RunAnyTime;
  QTest::newRow("any time, a long job runs")
      << false << false << true << false << true << false << Verdict::RunAnyTime;
  QTest::newRow("any time, reconnecting")
      << false << false << false << true << true << false << Verdict::RunAnyTime;
  // Commands for the drive (Open, Parameter > Settings, Undo).
  QTest::newRow("drive, connected and idle")
      << true << true << true << false << false << false << Verdict::Run;
  QTest::newRow("drive, nothing connected")
      << true << true << false << false << false << false << Verdict::RefuseDisconnected;
  QTest::newRow("drive, reconnecting")
      << true << true << false << true << true << false << Verdict::RefuseDisconnected;
  // Not busy at this moment, but still without a connection. A gate that looked at busy alone
  // would let the command run with no drive.
  QTest::newRow("drive, reconnecting between attempts")
      << true << true << false << true << false << false << Verdict::RefuseDisconnected;
  // A poll is worth waiting for, so the command is held. The next row differs just in
  // monitorPolling and is refused.
  QTest::newRow("drive, behind a monitor poll")
      << true << true << true << false << true << true << Verdict::RunWhenIdle;
  QTest::newRow("drive, behind a long job")
      << true << true << true << false << true << false << Verdict::RefuseBusy;
  // Commands that need the session idle but no drive (Save keeps what was read).
  QTest::newRow("idle, nothing connected")
      << false << true << false << false << false << false << Verdict::Run;
  // The same situation refuses a command that needs the drive. This one needs no connection, so it
  // can wait for the attempt to end.
  QTest::newRow("idle, behind a reconnection attempt")
      << false << true << false << true << true << false << Verdict::RunWhenIdle;
  // Between attempts nothing occupies the session, so the command runs at once although
  // reconnecting is still true.
  QTest::newRow("idle, reconnecting between attempts")
      << false << true << false << true << false << false << Verdict::Run;
  QTest::newRow("idle, behind a monitor poll")
      << false << true << true << false << true << true << Verdict::RunWhenIdle;
  QTest::newRow("idle, behind a long job")
      << false << true << true << false << true << false << Verdict::RefuseBusy;
}

void TestCommandGate::decidesFromTheSituation() {
  QFETCH(bool, needsDrive);
  QFETCH(bool, needsIdle);
  QFETCH(bool, connected);
  QFETCH(bool, reconnecting);
  QFETCH(bool, busy);
  QFETCH(bool, monitorPolling);
  QFETCH(CommandGate::Verdict, verdict);
  // Designated initializers must follow the order in which the fields are declared, here and in
  // the call to Decide.
  const CommandGate gate({.drive = needsDrive, .idle = needsIdle});
  QCOMPARE(gate.Decide({.connected = connected,
                        .reconnecting = reconnecting,
                        .busy = busy,
                        .monitorPolling = monitorPolling}),
           verdict);
}

void TestCommandGate::aHeldCommandRunsOnlyForTheDriveChosen_data() {
  QTest::addColumn<bool>("needsDrive");
  QTest::addColumn<bool>("connected");
  QTest::addColumn<ConnectionEpoch>("chosenIn");
  QTest::addColumn<ConnectionEpoch>("now");
  QTest::addColumn<bool>("runs");
  QTest::newRow("drive, same connection")
      << true << true << ConnectionEpoch{3} << ConnectionEpoch{3} << true;
  // The epoch went from 3 to 4, so there is a connection, but not the one the command was chosen
  // for. Running it could act on a different drive.
  QTest::newRow("drive, connected again meanwhile")
      << true << true << ConnectionEpoch{3} << ConnectionEpoch{4} << false;
  // The epoch alone doesn't settle it: it is still 3 here, and the lost connection is what stops
  // the command.
  QTest::newRow("drive, lost meanwhile")
      << true << false << ConnectionEpoch{3} << ConnectionEpoch{3} << false;
  // A command that needs no drive ignores both the epoch and the connection, as this row and the
  // next show.
  QTest::newRow("no drive needed, connected again meanwhile")
      << false << true << ConnectionEpoch{3} << ConnectionEpoch{4} << true;
  QTest::newRow("no drive needed, lost meanwhile")
      << false << false << ConnectionEpoch{3} << ConnectionEpoch{3} << true;
}

void TestCommandGate::aHeldCommandRunsOnlyForTheDriveChosen() {
  QFETCH(bool, needsDrive);
  QFETCH(bool, connected);
  QFETCH(ConnectionEpoch, chosenIn);
  QFETCH(ConnectionEpoch, now);
  QFETCH(bool, runs);
  // Idle is true in each row because the first table gives RunWhenIdle just to commands that need
  // the session idle.
  const CommandGate gate({.drive = needsDrive, .idle = true});
  QCOMPARE(gate.StillForTheDriveChosen(connected, chosenIn, now), runs);
}

}  // namespace qalt

QTEST_MAIN(qalt::TestCommandGate)
#include "tst_command_gate.moc"
