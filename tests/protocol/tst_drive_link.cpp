// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <atomic>
#include <chrono>

#include "support/entered_write.h"
#include "support/link_rig.h"

using namespace std::chrono_literals;

namespace qalt {

class TestDriveLink : public QObject {
  Q_OBJECT

 private slots:
  void readSendsTheModesLetter_data();
  void readSendsTheModesLetter();
  void readDiscardsWhatArrivedBefore();
  void readTakesAReplyThatArrivesInPieces();
  void readPassesOverWhatAnswersAnotherRequest_data();
  void readPassesOverWhatAnswersAnotherRequest();
  void readRetriesAnUnansweredRequest_data();
  void readRetriesAnUnansweredRequest();
  void readAnsweredLateWaitsForTheResendsAnswer_data();
  void readAnsweredLateWaitsForTheResendsAnswer();
  void silentDriveEndsTheReadWithinItsBound();
  void stopEndsTheWaitOfARead_data();
  void stopEndsTheWaitOfARead();
  void replyCutShortEndsTheReadAtItsBound_data();
  void replyCutShortEndsTheReadAtItsBound();
  void writeResult_data();
  void writeResult();
  void writeGoesOutOnlyAsConfirmed_data();
  void writeGoesOutOnlyAsConfirmed();
  void writeOfNoneSendsNothing();
  void silentDriveRefusesTheWriteWithinItsBound();
  void replyCutShortEndsTheWriteAtItsBound_data();
  void replyCutShortEndsTheWriteAtItsBound();
};

void TestDriveLink::readSendsTheModesLetter_data() {
  QTest::addColumn<bool>("monitorMode");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("request");
  QTest::addColumn<QString>("reply");
  QTest::addColumn<QString>("value");
  QTest::newRow("parameter") << false << 904 << ":P904????\r"
                             << ":P9040BB8\r"
                             << "0BB8";
  QTest::newRow("parameter below 10") << false << 0 << ":P000????\r"
                                      << ":P0000071\r"
                                      << "0071";
  QTest::newRow("monitor item") << true << 3 << ":U003????\r"
                                << ":U003FFFB\r"
                                << "FFFB";
  QTest::newRow("monitor item 22") << true << 22 << ":U022????\r"
                                   << ":U0220010\r"
                                   << "0010";
  QTest::newRow("lower case passes unchanged") << false << 100 << ":P100????\r"
                                               << ":P100ffff\r"
                                               << "ffff";
}

void TestDriveLink::readSendsTheModesLetter() {
  QFETCH(bool, monitorMode);
  QFETCH(int, number);
  QFETCH(QString, request);
  QFETCH(QString, reply);
  QFETCH(QString, value);
  test::ScriptedLinkRig rig;
  if (monitorMode) rig.state.EnterMonitorMode();
  rig.Open();
  rig.port->QueueReply(reply.toStdString());
  std::vector<std::uint8_t> duringWrites;
  rig.port->onWrite = [&](const std::string&) { duringWrites.push_back(rig.state.ReadInProgress); };

  const std::string got = rig.link.ReadParameter(static_cast<std::uint16_t>(number));

  QCOMPARE(QString::fromStdString(got), value);
  QCOMPARE(rig.port->Writes().size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(rig.port->Writes().front()), request);
  // Set while the request is on its way (the monitor's tick looks at it), cleared after.
  QCOMPARE(duringWrites, std::vector<std::uint8_t>{1});
  QCOMPARE(rig.state.ReadInProgress, std::uint8_t{0});
}

// A late answer to an earlier exchange must not be taken for this read's reply.
void TestDriveLink::readDiscardsWhatArrivedBefore() {
  test::ScriptedLinkRig rig;
  rig.Open();
  rig.port->InjectReceived(":P1000001\r");
  rig.port->QueueReply(":P9040BB8\r");
  QCOMPARE(rig.link.ReadParameter(904), std::string("0BB8"));
}

void TestDriveLink::readTakesAReplyThatArrivesInPieces() {
  test::ScriptedLinkRig rig;
  rig.Open();
  // Characters trickle in as they do from a USB adapter: the read waits for all ten.
  rig.port->QueueReplyInPieces({{":P9", 3ms}, {"040B", 12ms}, {"B8\r", 21ms}});
  QCOMPARE(rig.link.ReadParameter(904), std::string("0BB8"));
  QCOMPARE(rig.port->Writes().size(), std::size_t{1});
}

// A drive that answered late leaves its reply on the line when the next read starts: the reply
// of the read before, whole or with its start already cleared away. Taken by position, it gave
// Pn205 the value of Pn204, or a value cut across two frames ("064\r").
void TestDriveLink::readPassesOverWhatAnswersAnotherRequest_data() {
  QTest::addColumn<QStringList>("arriving");  // after the first request, 21 ms apart
  QTest::addColumn<QString>("answerToTheResend");
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("requests");
  QTest::newRow("late reply of the parameter before")
      << QStringList{":P2040064\r", ":P2050000\r"} << ""
      << "0000" << 1;
  QTest::newRow("tail of a reply whose start was cleared")
      << QStringList{"P2040064\r", ":P2050000\r"} << ""
      << "0000" << 1;
  QTest::newRow("answer begun right after the late reply")
      << QStringList{":P2040064\r:P2", "050000\r"} << ""
      << "0000" << 1;
  QTest::newRow("monitor item's late reply") << QStringList{":U0030010\r", ":P2050000\r"} << ""
                                             << "0000" << 1;
  QTest::newRow("only another's reply: the request goes out again")
      << QStringList{":P2040064\r"} << ":P2050000\r"
      << "0000" << 2;
}

void TestDriveLink::readPassesOverWhatAnswersAnotherRequest() {
  QFETCH(QStringList, arriving);
  QFETCH(QString, answerToTheResend);
  QFETCH(QString, value);
  QFETCH(int, requests);
  test::ScriptedLinkRig rig;
  rig.Open();
  test::ScriptedBackend::Reply pieces;
  for (int i = 0; i < arriving.size(); ++i) {
    pieces.push_back({arriving[i].toStdString(), (i + 1) * 21ms});
  }
  rig.port->QueueReplyInPieces(pieces);
  rig.port->QueueReply(answerToTheResend.toStdString());

  QCOMPARE(QString::fromStdString(rig.link.ReadParameter(205)), value);
  QCOMPARE(rig.port->Writes().size(), std::size_t(requests));
}

void TestDriveLink::readRetriesAnUnansweredRequest_data() {
  QTest::addColumn<int>("silentRequests");
  QTest::addColumn<QString>("firstReply");
  QTest::newRow("answered on the first resend") << 1 << "";
  QTest::newRow("answered on the last resend") << 2 << "";
  QTest::newRow("short reply counts as none") << 1 << ":P904";
}

void TestDriveLink::readRetriesAnUnansweredRequest() {
  QFETCH(int, silentRequests);
  QFETCH(QString, firstReply);
  test::ScriptedLinkRig rig;
  rig.Open();
  rig.port->QueueReply(firstReply.toStdString());
  for (int i = 1; i < silentRequests; ++i) rig.port->QueueReply("");
  rig.port->QueueReply(":P9040BB8\r");

  QCOMPARE(rig.link.ReadParameter(904), std::string("0BB8"));
  QCOMPARE(rig.port->Writes().size(), std::size_t(silentRequests + 1));
  for (const std::string& request : rig.port->Writes())
    QCOMPARE(request, std::string(":P904????\r"));
}

// The answer to the first send comes after the request went out again: it is taken, and the
// read ends only once the resend's own answer is in (or its bound passed), so that the next
// request never goes out while the drive is still sending.
void TestDriveLink::readAnsweredLateWaitsForTheResendsAnswer_data() {
  QTest::addColumn<QString>("answerToTheResend");
  QTest::addColumn<int>("endsAtMs");  // from the first request
  QTest::newRow("the resend's answer follows") << ":P9040BB8\r" << 150 + 40;
  QTest::newRow("the resend's answer never comes") << "" << 150 + 150;
  QTest::newRow("the resend's answer comes cut short") << ":P9040" << 150 + 150;
}

void TestDriveLink::readAnsweredLateWaitsForTheResendsAnswer() {
  QFETCH(QString, answerToTheResend);
  QFETCH(int, endsAtMs);
  test::ScriptedLinkRig rig;
  rig.Open();
  const auto start = rig.clock.Now();
  rig.port->QueueReply(":P9040BB8\r", 160ms);
  rig.port->QueueReply(answerToTheResend.toStdString(), 40ms);

  QCOMPARE(rig.link.ReadParameter(904), std::string("0BB8"));

  QCOMPARE(rig.port->Writes().size(), std::size_t{2});
  QCOMPARE(rig.clock.Now() - start, Clock::Duration(std::chrono::milliseconds(endsAtMs)));
  QCOMPARE(rig.port->BytesAvailable(), std::size_t{0});
}

void TestDriveLink::silentDriveEndsTheReadWithinItsBound() {
  test::ScriptedLinkRig rig;
  rig.Open();
  const auto start = rig.clock.Now();
  std::vector<std::uint8_t> duringWrites;
  rig.port->onWrite = [&](const std::string&) { duringWrites.push_back(rig.state.ReadInProgress); };

  try {
    rig.link.ReadParameter(904);
    QFAIL("a read from a silent drive must fail");
  } catch (const DriveNotRespondingError& error) {
    QVERIFY(QString(error.what()).contains("Pn904"));
  }

  const int requests = 1 + rig.link.Timeouts().readResends;
  QCOMPARE(rig.port->Writes().size(), std::size_t(requests));
  QCOMPARE(rig.clock.Now() - start, requests * Clock::Duration(rig.link.Timeouts().reply));
  // Held through every resend, and cleared although the read ended by throwing.
  QCOMPARE(duringWrites, std::vector<std::uint8_t>(std::size_t(requests), 1));
  QCOMPARE(rig.state.ReadInProgress, std::uint8_t{0});
}

void TestDriveLink::stopEndsTheWaitOfARead_data() {
  QTest::addColumn<QString>("reply");
  QTest::newRow("silent drive") << "";
  QTest::newRow("reply cut short") << ":P9040";
}

// A long reply timeout (a drive far away) and a stop while the read waits, as when the program
// ends: the read gives up there, not after its resends.
void TestDriveLink::stopEndsTheWaitOfARead() {
  QFETCH(QString, reply);
  test::ScriptedLinkRig rig;
  rig.Open();
  rig.link.SetReplyTimeout(std::chrono::milliseconds(3000));
  std::atomic<bool> stop{false};
  rig.link.SetStopFlag(&stop);
  for (int i = 0; i <= rig.link.Timeouts().readResends; ++i) {
    rig.port->QueueReply(reply.toStdString());
  }
  rig.port->onWrite = [&](const std::string&) { stop = true; };
  const auto start = rig.clock.Now();

  QVERIFY_THROWS_EXCEPTION(ExchangeCancelled, rig.link.ReadParameter(904));
  QCOMPARE(rig.port->Writes().size(), std::size_t{1});
  QVERIFY(rig.clock.Now() - start < Clock::Duration(rig.link.Timeouts().reply));
  QCOMPARE(rig.state.ReadInProgress, std::uint8_t{0});
}

// A reply that starts and never ends: the link sleeps through the time the rest would take on
// the line, which leaves the clock between whole milliseconds, and then waits for the rest up to
// the deadline, never past it. Every request of the read waits exactly its reply timeout.
void TestDriveLink::replyCutShortEndsTheReadAtItsBound_data() {
  QTest::addColumn<QString>("received");
  QTest::addColumn<int>("arrivalUs");
  QTest::newRow("8 of 10 characters") << ":P9040BB" << 58'000;
  QTest::newRow("first character") << ":" << 20'000;
  QTest::newRow("all but the carriage return") << ":P9040BB8" << 21'000;
  QTest::newRow("between whole milliseconds") << ":P90" << 36'500;
  QTest::newRow("just before the deadline") << ":P9040" << 149'900;
}

void TestDriveLink::replyCutShortEndsTheReadAtItsBound() {
  QFETCH(QString, received);
  QFETCH(int, arrivalUs);
  test::ScriptedLinkRig rig;
  rig.Open();
  const int requests = 1 + rig.link.Timeouts().readResends;
  for (int i = 0; i < requests; ++i)
    rig.port->QueueReplyInPieces({{received.toStdString(), Clock::Duration(arrivalUs)}});
  const auto start = rig.clock.Now();

  QVERIFY_THROWS_EXCEPTION(DriveNotRespondingError, rig.link.ReadParameter(904));
  QCOMPARE(rig.port->Writes().size(), std::size_t(requests));
  QCOMPARE((rig.clock.Now() - start).count(),
           (requests * Clock::Duration(rig.link.Timeouts().reply)).count());
}

void TestDriveLink::writeResult_data() {
  QTest::addColumn<QString>("reply");
  QTest::addColumn<int>("result");
  QTest::newRow("echo") << ":P10007D0\r" << 0;
  QTest::newRow("old value") << ":P10007CF\r" << 1;
  QTest::newRow("None") << ":P100None\r" << 0;
  QTest::newRow("cut short") << ":P10007D0" << 1;
  QTest::newRow("longer reply, same echo") << ":P10007D0\r\n" << 0;
}

void TestDriveLink::writeResult() {
  QFETCH(QString, reply);
  QFETCH(int, result);
  test::ScriptedLinkRig rig;
  rig.Open();
  rig.port->QueueReply(reply.toStdString());

  QCOMPARE(int(test::WriteEntered(rig.link, 100, "07D0")), result);
  QCOMPARE(rig.port->Writes(), std::vector<std::string>{":P10007D0\r"});
}

void TestDriveLink::writeGoesOutOnlyAsConfirmed_data() {
  QTest::addColumn<bool>("decidedBefore");  // in the connection before the one the link has
  QTest::addColumn<QString>("seen");        // empty: an entry, written whatever the drive holds
  QTest::addColumn<bool>("monitorMode");
  QTest::addColumn<QStringList>("replies");
  QTest::addColumn<int>("outcome");  // WriteOutcome; -1: refused with StaleConnectionError
  QTest::addColumn<QStringList>("sent");
  const QString read = ":P100????\r";
  const QString write = ":P10007D0\r";
  const int written = int(WriteOutcome::Written);
  const int other = int(WriteOutcome::DriveHoldsOther);
  QTest::newRow("entry of this connection")
      << false << "" << false << QStringList{write} << written << QStringList{write};
  QTest::newRow("entry of the connection before")
      << true << "" << false << QStringList{} << -1 << QStringList{};
  QTest::newRow("replay of the connection before")
      << true << "05DC" << false << QStringList{} << -1 << QStringList{};
  QTest::newRow("replay over the value seen")
      << false << "05DC" << false << QStringList{":P10005DC\r", write} << written
      << QStringList{read, write};
  QTest::newRow("replay over the value seen, digits in another case")
      << false << "05dc" << false << QStringList{":P10005DC\r", write} << written
      << QStringList{read, write};
  QTest::newRow("replay while the drive holds another value")
      << false << "05DC" << false << QStringList{":P1000190\r"} << other << QStringList{read};
  QTest::newRow("replay of a garbled reply")
      << false << "05DC" << false << QStringList{":P100ZZZZ\r"} << other << QStringList{read};
  QTest::newRow("replay over a garbled value seen, garbled the same way again")
      << false << "ZZZZ" << false << QStringList{":P100ZZZZ\r"} << other << QStringList{read};
  // The parameter is read whatever the mode: a monitor read would compare another quantity.
  QTest::newRow("replay while the monitor runs")
      << false << "05DC" << true << QStringList{":P10005DC\r", write} << written
      << QStringList{read, write};
}

// The one gate: a write goes out only over the connection the user decided it in, and a replay
// only while the drive holds the value the user saw.
void TestDriveLink::writeGoesOutOnlyAsConfirmed() {
  QFETCH(bool, decidedBefore);
  QFETCH(QString, seen);
  QFETCH(bool, monitorMode);
  QFETCH(QStringList, replies);
  QFETCH(int, outcome);
  QFETCH(QStringList, sent);
  test::ScriptedLinkRig rig;
  rig.Open();
  const ConnectionEpoch before = rig.link.Connection();
  rig.link.BeginConnection();
  if (monitorMode) rig.state.EnterMonitorMode();
  for (const QString& reply : replies) {
    rig.port->QueueReply(reply.toStdString());
  }
  const ConnectionEpoch decidedIn = decidedBefore ? before : rig.link.Connection();
  const ConfirmedWrite confirmed =
      seen.isEmpty() ? ConfirmedWrite::Entry(decidedIn, 100, "07D0")
                     : ConfirmedWrite::Replay(decidedIn, 100, "07D0", seen.toStdString());

  int got = -1;
  try {
    got = int(rig.link.WriteParameter(confirmed).outcome);
  } catch (const StaleConnectionError&) {
  }

  QCOMPARE(got, outcome);
  QStringList writes;
  for (const std::string& frame : rig.port->Writes()) {
    writes << QString::fromStdString(frame);
  }
  QCOMPARE(writes, sent);
}

void TestDriveLink::writeOfNoneSendsNothing() {
  test::ScriptedLinkRig rig;
  rig.Open();
  rig.port->InjectReceived("stale");

  QCOMPARE(int(test::WriteEntered(rig.link, 100, "None")), 0);
  QVERIFY(rig.port->Writes().empty());
  QCOMPARE(rig.port->BytesAvailable(), std::size_t{0});
}

void TestDriveLink::silentDriveRefusesTheWriteWithinItsBound() {
  test::ScriptedLinkRig rig;
  rig.Open();
  const auto start = rig.clock.Now();

  QCOMPARE(int(test::WriteEntered(rig.link, 100, "07D0")), 1);
  QCOMPARE(rig.clock.Now() - start, Clock::Duration(rig.link.Timeouts().reply));
  QCOMPARE(rig.port->Writes().size(), std::size_t{1});
}

void TestDriveLink::replyCutShortEndsTheWriteAtItsBound_data() {
  replyCutShortEndsTheReadAtItsBound_data();
}

void TestDriveLink::replyCutShortEndsTheWriteAtItsBound() {
  QFETCH(QString, received);
  QFETCH(int, arrivalUs);
  test::ScriptedLinkRig rig;
  rig.Open();
  rig.port->QueueReplyInPieces({{received.toStdString(), Clock::Duration(arrivalUs)}});
  const auto start = rig.clock.Now();

  QCOMPARE(int(test::WriteEntered(rig.link, 904, "0BB8")), 1);
  QCOMPARE((rig.clock.Now() - start).count(), Clock::Duration(rig.link.Timeouts().reply).count());
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestDriveLink)
#include "tst_drive_link.moc"
