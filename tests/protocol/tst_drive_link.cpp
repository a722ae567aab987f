// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <atomic>
#include <chrono>

#include "protocol/peer_overrun.h"
#include "support/entered_write.h"
#include "support/link_rig.h"

using namespace std::chrono_literals;

namespace qalt {

class TestDriveLink : public QObject {
  Q_OBJECT

 private slots:
  void readSendsTheLetterOfWhatItReads_data();
  void readSendsTheLetterOfWhatItReads();
  void readDiscardsWhatArrivedBefore();
  void readTakesAReplyThatArrivesInPieces();
  void readPassesOverWhatAnswersAnotherRequest_data();
  void readPassesOverWhatAnswersAnotherRequest();
  void readRetriesAnUnansweredRequest_data();
  void readRetriesAnUnansweredRequest();
  void readAnsweredLateWaitsForTheResendsAnswer_data();
  void readAnsweredLateWaitsForTheResendsAnswer();
  void readAsksAgainForAnUnreadableAnswer_data();
  void readAsksAgainForAnUnreadableAnswer();
  void silentDriveEndsTheReadWithinItsBound();
  void stopEndsTheWaitOfARead_data();
  void stopEndsTheWaitOfARead();
  void replyCutShortEndsTheReadAtItsBound_data();
  void replyCutShortEndsTheReadAtItsBound();
  void writeResult_data();
  void writeResult();
  void writeGoesOutOnlyAsConfirmed_data();
  void writeGoesOutOnlyAsConfirmed();
  void lateReplyIsNotTakenForTheNextAnswer_data();
  void lateReplyIsNotTakenForTheNextAnswer();
  void writeOfNoneSendsNothing();
  void silentDriveRefusesTheWriteWithinItsBound();
  void replyCutShortEndsTheWriteAtItsBound_data();
  void replyCutShortEndsTheWriteAtItsBound();
  void writeTakesOnlyItsOwnEcho_data();
  void writeTakesOnlyItsOwnEcho();
  void writesOfAFarDrive_data();
  void writesOfAFarDrive();
  void floodEndsTheConnection_data();
  void floodEndsTheConnection();
};

void TestDriveLink::readSendsTheLetterOfWhatItReads_data() {
  QTest::addColumn<bool>("monitorItem");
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

void TestDriveLink::readSendsTheLetterOfWhatItReads() {
  QFETCH(bool, monitorItem);
  QFETCH(int, number);
  QFETCH(QString, request);
  QFETCH(QString, reply);
  QFETCH(QString, value);
  test::ScriptedLinkRig rig;
  if (monitorItem) rig.state.EnterMonitorMode();
  rig.Open();
  rig.port->QueueReply(reply.toStdString());
  std::vector<std::uint8_t> duringWrites;
  rig.port->onWrite = [&](const std::string&) { duringWrites.push_back(rig.state.ReadInProgress); };

  const auto item = static_cast<std::uint16_t>(number);
  const std::string got =
      monitorItem ? rig.link.ReadMonitorItem(item) : rig.link.ReadParameter(item);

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

// A reply garbled on a noisy line answers the request but carries no value: the request goes out
// again at once, as for a lost one, and only an answer that stays unreadable on every request is
// given on (the window marks it, Save refuses it). Taken the first time, one garbled reply in 50
// made every Save fail.
void TestDriveLink::readAsksAgainForAnUnreadableAnswer_data() {
  QTest::addColumn<QStringList>("replies");  // one per request, 21 ms after it; empty: none
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("requests");
  QTest::addColumn<int>("endsAtMs");  // from the first request
  QTest::addColumn<int>("passedOver");
  const QString answer = ":P9040BB8\r";
  QTest::newRow("characters that are no hex digits")
      << QStringList{":P904#?Z!\r", answer} << "0BB8" << 2 << 42 << 1;
  // The tenth character is waited for until the request's bound.
  QTest::newRow("a character short")
      << QStringList{":P9040BB\r", answer} << "0BB8" << 2 << 150 + 21 << 1;
  QTest::newRow("a character too many")
      << QStringList{":P9040BB8F\r", answer} << "0BB8" << 2 << 42 << 1;
  QTest::newRow("unreadable twice, then the value")
      << QStringList{":P904ZZZZ\r", ":P904 BB8\r", answer} << "0BB8" << 3 << 63 << 2;
  QTest::newRow("unreadable on every request")
      << QStringList{":P904ZZZZ\r", ":P904#?Z!\r", ":P904ZZZZ\r"} << "ZZZZ" << 3 << 63 << 2;
  QTest::newRow("unreadable, then no answer")
      << QStringList{":P904#?Z!\r", "", ""} << "#?Z!" << 3 << 21 + 150 + 150 << 0;
  QTest::newRow("None is the answer of a parameter the drive lacks")
      << QStringList{":P904None\r"} << "None" << 1 << 21 << 0;
}

void TestDriveLink::readAsksAgainForAnUnreadableAnswer() {
  QFETCH(QStringList, replies);
  QFETCH(QString, value);
  QFETCH(int, requests);
  QFETCH(int, endsAtMs);
  QFETCH(int, passedOver);
  test::ScriptedLinkRig rig;
  rig.Open();
  for (const QString& reply : replies) rig.port->QueueReply(reply.toStdString());
  const auto start = rig.clock.Now();

  QCOMPARE(QString::fromStdString(rig.link.ReadParameter(904)), value);

  QCOMPARE(rig.port->Writes(), std::vector<std::string>(std::size_t(requests), ":P904????\r"));
  QCOMPARE(rig.clock.Now() - start, Clock::Duration(std::chrono::milliseconds(endsAtMs)));
  QCOMPARE(rig.link.PassedOverFrames(), std::size_t(passedOver));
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
  // An unreadable reply is read again; one that stays so matches nothing, not even itself.
  QTest::newRow("replay of a garbled reply")
      << false << "05DC" << false << QStringList{":P100ZZZZ\r"} << other
      << QStringList{read, read, read};
  QTest::newRow("replay over a garbled value seen, garbled the same way again")
      << false << "ZZZZ" << false << QStringList{":P100ZZZZ\r", ":P100ZZZZ\r", ":P100ZZZZ\r"}
      << other << QStringList{read, read, read};
  QTest::newRow("replay over the value seen, garbled once")
      << false << "05DC" << false << QStringList{":P100ZZZZ\r", ":P10005DC\r", write} << written
      << QStringList{read, read, write};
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

void TestDriveLink::lateReplyIsNotTakenForTheNextAnswer_data() {
  QTest::addColumn<QString>("first");  // the exchange whose reply comes too late
  QTest::addColumn<int>("lateMs");     // after its request; the reply timeout is 150 ms
  // A write waits for its echo as long as a read for all its answers, 450 ms.
  QTest::newRow("a write's echo") << "write" << 520;
  QTest::newRow("a read's reply, after its resends") << "read" << 470;
}

// A reply that comes after its exchange gave up waiting is still on the line when the next
// exchange begins. Taken for the next read's answer, a replay would compare with the value the
// drive held before the first exchange: the line is let fall quiet first.
void TestDriveLink::lateReplyIsNotTakenForTheNextAnswer() {
  QFETCH(QString, first);
  QFETCH(int, lateMs);
  test::ScriptedLinkRig rig;
  rig.Open();
  rig.state.EnterParameterMode();
  const auto late = std::chrono::milliseconds(lateMs);
  if (first == "write") {
    rig.port->QueueReply(":P10005DC\r", late);
    QCOMPARE(int(test::WriteEntered(rig.link, 100, "05DC")), 1);
  } else {
    rig.port->QueueReply(":P10005DC\r", late);
    rig.port->QueueReplyInPieces({});
    rig.port->QueueReplyInPieces({});
    QVERIFY_THROWS_EXCEPTION(DriveNotRespondingError, rig.link.ReadParameter(100));
  }
  // The late reply says 05DC; the drive took 07D0 since, at its keypad.
  rig.port->QueueReply(":P10007D0\r");

  const WriteResult result =
      rig.link.WriteParameter(ConfirmedWrite::Replay(rig.link.Connection(), 100, "0BB8", "05DC"));

  QCOMPARE(int(result.outcome), int(WriteOutcome::DriveHoldsOther));
  QCOMPARE(result.driveText, std::string("07D0"));
  QCOMPARE(rig.port->Writes().back(), std::string(":P100????\r"));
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
  QCOMPARE(rig.clock.Now() - start, Clock::Duration(rig.link.Timeouts().AnswerWait()));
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
  QCOMPARE((rig.clock.Now() - start).count(),
           Clock::Duration(rig.link.Timeouts().AnswerWait()).count());
}

// Only the echo of the parameter's number and the value confirms a write, and it is awaited as
// long as a read waits for its answer: a far drive's echo comes after a read would have asked
// again, and what else is on the line (the late answer to the read before it, another's echo)
// is passed over. Waiting once for the first reply called such writes refused.
void TestDriveLink::writeTakesOnlyItsOwnEcho_data() {
  QTest::addColumn<QStringList>("arriving");
  QTest::addColumn<QList<int>>("atMs");  // from the write request
  QTest::addColumn<bool>("written");
  QTest::addColumn<int>("passedOver");
  const QString echo = ":P10007D0\r";
  QTest::newRow("echo at once") << QStringList{echo} << QList<int>{21} << true << 0;
  QTest::newRow("echo after a read's reply timeout")
      << QStringList{echo} << QList<int>{200} << true << 0;
  QTest::newRow("echo just within the wait") << QStringList{echo} << QList<int>{449} << true << 0;
  QTest::newRow("echo after the wait") << QStringList{echo} << QList<int>{460} << false << 0;
  QTest::newRow("late answer to the read before, then the echo")
      << QStringList{":P10005DC\r", echo} << QList<int>{30, 200} << true << 1;
  QTest::newRow("late echo of another parameter's write, then the echo")
      << QStringList{":P1010001\r", echo} << QList<int>{30, 200} << true << 1;
  QTest::newRow("None of another parameter")
      << QStringList{":P101None\r"} << QList<int>{21} << false << 1;
  QTest::newRow("the drive's old value only")
      << QStringList{":P10005DC\r"} << QList<int>{21} << false << 1;
  QTest::newRow("the echo cut by the next frame")
      << QStringList{":P10007", ":P1010001\r"} << QList<int>{21, 40} << false << 1;
}

void TestDriveLink::writeTakesOnlyItsOwnEcho() {
  QFETCH(QStringList, arriving);
  QFETCH(QList<int>, atMs);
  QFETCH(bool, written);
  QFETCH(int, passedOver);
  test::ScriptedLinkRig rig;
  rig.Open();
  test::ScriptedBackend::Reply pieces;
  for (int i = 0; i < arriving.size(); ++i) {
    pieces.push_back({arriving[i].toStdString(), std::chrono::milliseconds(atMs[i])});
  }
  rig.port->QueueReplyInPieces(pieces);

  QCOMPARE(test::WriteEntered(rig.link, 100, "07D0") == 0, written);
  QCOMPARE(rig.port->Writes(), std::vector<std::string>{":P10007D0\r"});
  QCOMPARE(rig.link.PassedOverFrames(), std::size_t(passedOver));
}

// Writes one after the other to a drive whose echoes come late: each is confirmed by its own
// echo, and an echo later than its write's wait is never taken for the next write's, even of the
// same parameter.
void TestDriveLink::writesOfAFarDrive_data() {
  QTest::addColumn<QList<int>>("echoAfterMs");  // per write; -1: no echo
  QTest::addColumn<QList<bool>>("written");
  QTest::newRow("every echo 200 ms after its write")
      << QList<int>{200, 200, 200} << QList<bool>{true, true, true};
  QTest::newRow("an echo after its wait, then one at once")
      << QList<int>{460, 21, 21} << QList<bool>{false, true, true};
  QTest::newRow("an echo after its wait, then none")
      << QList<int>{460, -1, 21} << QList<bool>{false, false, true};
}

void TestDriveLink::writesOfAFarDrive() {
  QFETCH(QList<int>, echoAfterMs);
  QFETCH(QList<bool>, written);
  test::ScriptedLinkRig rig;
  rig.Open();
  const QStringList values{"07D0", "0123", "0456"};
  for (int i = 0; i < values.size(); ++i) {
    if (echoAfterMs[i] < 0) {
      rig.port->QueueReply("");
    } else {
      rig.port->QueueReply(":P100" + values[i].toStdString() + "\r",
                           std::chrono::milliseconds(echoAfterMs[i]));
    }
  }

  QList<bool> got;
  for (const QString& value : values) {
    got << (test::WriteEntered(rig.link, 100, value.toStdString()) == 0);
  }
  QCOMPARE(got, written);
}

// A far end that sends more than a serial line carries while the link waits (a flood, or
// something that is no device server) ends the connection at once, saying what it sent; taken
// in until the bound, it grew the program by hundreds of megabytes.
void TestDriveLink::floodEndsTheConnection_data() {
  QTest::addColumn<bool>("write");
  QTest::addColumn<QByteArray>("sent");
  QTest::addColumn<int>("times");
  QTest::addColumn<bool>("overrun");
  QTest::addColumn<QString>("shown");
  QTest::newRow("read, characters without frames")
      << false << QByteArray("A") << 4000 << true << "\"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\"...";
  QTest::newRow("read, another parameter's replies")
      << false << QByteArray(":P1010000\r") << 400 << true
      << "\":P1010000\\x0D:P1010000\\x0D:P1010000\\x0D:P\"...";
  QTest::newRow("write, characters without frames")
      << true << QByteArray("\xFF") << 4000 << true << "\"\\xFF\\xFF";
  QTest::newRow("read, noise within what the line carries, then the answer")
      << false << QByteArray("A") << 1400 << false << "";
}

void TestDriveLink::floodEndsTheConnection() {
  QFETCH(bool, write);
  QFETCH(QByteArray, sent);
  QFETCH(int, times);
  QFETCH(bool, overrun);
  QFETCH(QString, shown);
  test::ScriptedLinkRig rig;
  rig.Open();
  std::string flood;
  for (int i = 0; i < times; ++i) flood += sent.toStdString();
  const std::string answer = write ? ":P10007D0\r" : ":P9040BB8\r";
  rig.port->QueueReplyInPieces(
      {{flood, std::chrono::milliseconds(5)}, {answer, std::chrono::milliseconds(40)}});

  try {
    if (write) {
      QCOMPARE(test::WriteEntered(rig.link, 100, "07D0"), std::uint8_t{0});
    } else {
      QCOMPARE(rig.link.ReadParameter(904), std::string("0BB8"));
    }
    QVERIFY(!overrun);
    QVERIFY(rig.comm.PortOpen());
  } catch (const PeerOverrunError& error) {
    QVERIFY2(overrun, error.what());
    QVERIFY2(QString(error.what()).startsWith("Serial port scripted lost: "), error.what());
    QVERIFY2(QString(error.what()).contains(shown), error.what());
    QVERIFY(!rig.comm.PortOpen());
  }
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestDriveLink)
#include "tst_drive_link.moc"
