// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <chrono>
#include <functional>
#include <string>

#include "core/clock.h"
#include "protocol/serial_backend.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"

using namespace std::chrono_literals;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

// The request and the reply are 10 characters each, CR included. The due times in the paced tests
// are worked out from that length, so a longer text would shift them all.
const std::string kRequest = ":P904????\r";
const std::string kReply = ":P9040BB8\r";

// A drive behind an open port, all on one manual clock.
struct Line {
  explicit Line(bool pace, qalt::LineSettings settings = {})
      : drive(clock), port(drive, clock, pace) {
    port.Open(settings);
  }
  // Counts manual clock time only. The clock moves when a test advances it or when the port sleeps
  // in WaitForReadyRead, so this shows how long a wait took.
  microseconds Elapsed() { return clock.Now() - start; }

  // Members are initialised in the order they are declared. The clock comes first because the
  // start time, the drive and the port all use it, and the drive comes before the port that is
  // given it.
  qalt::ManualClock clock;
  qalt::Clock::TimePoint start = clock.Now();
  qalt::DriveSimulator drive;
  qalt::SimulatedSerialBackend port;
};

using PortAction = std::function<void(qalt::SimulatedSerialBackend&)>;

// When the second of two requests goes out.
enum class Second { AfterTheReply, AfterAGap, InTheSameWrite };

}  // namespace

// Stands outside the unnamed namespace because the macro specialises a Qt template, which has to
// happen at global scope.
Q_DECLARE_METATYPE(PortAction)

class TestSimulatedSerialBackend : public QObject {
  Q_OBJECT

 private slots:
  void replyDueAfterItsTime_data();
  void replyDueAfterItsTime();
  void waitSleepsToReplyOrTimeout_data();
  void waitSleepsToReplyOrTimeout();
  void waitReturnsAtOnceForReplyAlreadyDue();
  void pacingDeliversOneCharacterAtATime();
  void requestsInOneWriteAnsweredInTurn();
  void replyNeverOvertakesTheOneBefore();
  void receiveBufferDropsExcess();
  void discardedInputLetsLateReplyIn();
  void closeDropsRepliesOnTheWay();
  void countsRequestsThatOverlapAReply_data();
  void countsRequestsThatOverlapAReply();
  void refusesUseOfClosedPort_data();
  void refusesUseOfClosedPort();
  void pulledCableLosesPort_data();
  void pulledCableLosesPort();
};

void TestSimulatedSerialBackend::replyDueAfterItsTime_data() {
  QTest::addColumn<bool>("pace");
  QTest::addColumn<int>("latencyMs");
  QTest::addColumn<int>("dueUs");

  QTest::newRow("unpaced, at once") << false << 0 << 0;
  QTest::newRow("unpaced, after latency") << false << 30 << 30000;
  // 10 characters each way at 9600 baud, 10417 us each.
  QTest::newRow("paced, request and reply on the line") << true << 0 << 20834;
  // 10417 us for the request, 25000 us of latency and 10417 us for the reply make 45834 us.
  QTest::newRow("paced, latency between them") << true << 25 << 45834;
}

void TestSimulatedSerialBackend::replyDueAfterItsTime() {
  QFETCH(bool, pace);
  QFETCH(int, latencyMs);
  QFETCH(int, dueUs);

  Line line(pace);
  // The latency has to be set before the write, as the request takes the value in force when it is
  // written.
  line.drive.Faults().extraLatency = milliseconds(latencyMs);
  line.port.Write(kRequest);
  // A reply due at 0 has no microsecond before it to check.
  if (dueUs > 0) {
    line.clock.Advance(microseconds(dueUs - 1));
    // Compared with the full length instead of zero, because with pacing the first nine characters
    // are already in by now.
    QVERIFY(line.port.BytesAvailable() < kReply.size());
    line.clock.Advance(1us);
  }
  QCOMPARE(line.port.BytesAvailable(), kReply.size());
  QCOMPARE(line.port.ReadAll(), kReply);
}

void TestSimulatedSerialBackend::waitSleepsToReplyOrTimeout_data() {
  QTest::addColumn<bool>("silent");
  QTest::addColumn<int>("latencyMs");
  QTest::addColumn<int>("timeoutMs");
  QTest::addColumn<bool>("arrived");
  QTest::addColumn<int>("elapsedMs");

  QTest::newRow("reply inside the timeout") << false << 30 << 100 << true << 30;
  // The limit is inclusive: a reply due at the very moment the timeout ends still counts as
  // arrived.
  QTest::newRow("reply exactly at the timeout") << false << 40 << 40 << true << 40;
  // The wait gives up at 20 ms and does not run on to the reply at 30 ms.
  QTest::newRow("reply after the timeout") << false << 30 << 20 << false << 20;
  QTest::newRow("silent drive") << true << 0 << 40 << false << 40;
  QTest::newRow("silent drive, zero timeout") << true << 0 << 0 << false << 0;
}

void TestSimulatedSerialBackend::waitSleepsToReplyOrTimeout() {
  QFETCH(bool, silent);
  QFETCH(int, latencyMs);
  QFETCH(int, timeoutMs);
  QFETCH(bool, arrived);
  QFETCH(int, elapsedMs);

  Line line(false);
  line.drive.Faults().silent = silent;
  line.drive.Faults().extraLatency = milliseconds(latencyMs);
  line.port.Write(kRequest);
  QCOMPARE(line.port.WaitForReadyRead(milliseconds(timeoutMs)), arrived);
  // The clock stands still apart from the wait, so the elapsed time is exactly what the wait
  // slept.
  QCOMPARE(line.Elapsed(), microseconds(milliseconds(elapsedMs)));
  // After a timeout the buffer has to be empty, even in the row where the reply is still on its
  // way.
  QCOMPARE(line.port.ReadAll(), arrived ? kReply : std::string());
}

void TestSimulatedSerialBackend::waitReturnsAtOnceForReplyAlreadyDue() {
  Line line(false);
  line.port.Write(kRequest);
  QVERIFY(line.port.WaitForReadyRead(100ms));
  QCOMPARE(line.Elapsed(), 0us);
}

void TestSimulatedSerialBackend::pacingDeliversOneCharacterAtATime() {
  Line line(true);
  line.port.Write(kRequest);
  QList<qint64> arrivals;
  // Nothing is read inside the loop, so each wait has to end on a new character and not on those
  // already buffered. After the tenth, nothing more comes within 100 ms and the loop ends.
  while (line.port.WaitForReadyRead(100ms)) {
    QCOMPARE(line.port.BytesAvailable(), std::size_t(arrivals.size() + 1));
    arrivals.append(line.Elapsed().count());
  }
  QCOMPARE(line.port.ReadAll(), kReply);
  QCOMPARE(arrivals.size(), qsizetype(kReply.size()));
  QCOMPARE(arrivals.first(), qint64(10417 + 1042));  // request, then one character of reply
  // The whole reply takes 10417 us, not ten times the rounded 1042 us, so rounding must not add up
  // from one character to the next.
  QCOMPARE(arrivals.last(), qint64(20834));
}

void TestSimulatedSerialBackend::requestsInOneWriteAnsweredInTurn() {
  Line line(true);
  line.port.Write(kRequest + ":P000????\r");
  // The first reply follows its own request, not the end of the whole write.
  line.clock.Advance(20834us);
  QCOMPARE(line.port.ReadAll(), kReply);
  // The second request leaves the line at 20834 us, so its reply is complete at 31251 us.
  line.clock.Advance(10417us);
  QCOMPARE(line.port.ReadAll(), std::string(":P0000071\r"));
}

void TestSimulatedSerialBackend::replyNeverOvertakesTheOneBefore() {
  Line line(true);
  line.drive.Faults().extraLatency = 30ms;
  line.port.Write(kRequest);
  // Changing the latency now leaves the first reply alone, which keeps its 30 ms.
  line.drive.Faults().extraLatency = 0ms;
  // On its own this reply would be complete at 31251 us, ahead of the first one. Held back until
  // 50834 us, it needs another 10417 us and ends at 61251 us.
  line.port.Write(":P000????\r");
  // The first reply holds the line until 50834 us; the second follows it.
  line.clock.Advance(61250us);
  // One microsecond before the end, all but the closing CR has arrived.
  QCOMPARE(line.port.ReadAll(), kReply + ":P0000071");
  line.clock.Advance(1us);
  QCOMPARE(line.port.ReadAll(), std::string("\r"));
}

void TestSimulatedSerialBackend::receiveBufferDropsExcess() {
  qalt::LineSettings settings;
  // The size has to be set before Line is built, since its constructor opens the port.
  settings.receiveBufferSize = 15;
  Line line(false, settings);
  line.port.Write(kRequest + kRequest);
  // Both replies arrive unpaced with no read between them: 10 characters of the first fit and 5 of
  // the second. What is already buffered stays, and the newest characters are lost.
  QCOMPARE(line.port.ReadAll(), kReply + kReply.substr(0, 5));
}

void TestSimulatedSerialBackend::discardedInputLetsLateReplyIn() {
  Line line(false);
  line.drive.Faults().extraLatency = 50ms;
  line.port.Write(kRequest);
  // Discarding clears just what has been received by now. The reply due at 50 ms is not in the
  // buffer yet and still comes.
  line.port.DiscardInput();
  line.clock.Advance(50ms);
  QCOMPARE(line.port.ReadAll(), kReply);
}

void TestSimulatedSerialBackend::closeDropsRepliesOnTheWay() {
  Line line(false);
  line.drive.Faults().extraLatency = 50ms;
  line.port.Write(kRequest);
  line.port.Close();
  // Unlike a discard, closing also drops what has not arrived, so the reopened port stays empty
  // when the old reply would have been due.
  line.port.Open({});
  line.clock.Advance(50ms);
  QCOMPARE(line.port.BytesAvailable(), std::size_t(0));
}

void TestSimulatedSerialBackend::countsRequestsThatOverlapAReply_data() {
  QTest::addColumn<bool>("pace");
  QTest::addColumn<int>("latencyMs");
  QTest::addColumn<bool>("silent");
  QTest::addColumn<int>("second");
  QTest::addColumn<int>("gapUs");  // after the first write, for Second::AfterAGap
  QTest::addColumn<int>("overlaps");

  // The enum travels through the table as an int and is cast back in the test's switch.
  const int afterReply = int(Second::AfterTheReply);
  const int afterGap = int(Second::AfterAGap);
  const int sameWrite = int(Second::InTheSameWrite);
  // Paced, the first request is on the line until 10417 us and its reply until 20834 us.
  QTest::newRow("paced, after the whole reply") << true << 0 << false << afterReply << 0 << 0;
  QTest::newRow("paced, at once") << true << 0 << false << afterGap << 0 << 1;
  QTest::newRow("paced, as the reply's last character is on the line")
      << true << 0 << false << afterGap << 20833 << 1;
  QTest::newRow("paced, as the reply's last character is in")
      << true << 0 << false << afterGap << 20834 << 0;
  QTest::newRow("paced, in the same write") << true << 0 << false << sameWrite << 0 << 1;
  // The request is in at 10417 us and the reply starts at 40417 us. At 15000 us the line is quiet,
  // but the reply is still owed, so this counts as an overlap.
  QTest::newRow("paced, during the latency before the reply")
      << true << 30 << false << afterGap << 15000 << 1;
  // A silent drive owes no reply, so a second request sent at once has nothing to overlap.
  QTest::newRow("paced, no reply to wait for") << true << 0 << true << afterGap << 0 << 0;
  // Unpaced, a reply is handed out as soon as the drive gives it.
  QTest::newRow("unpaced, after the reply") << false << 0 << false << afterReply << 0 << 0;
  // With no pacing and no latency, the first reply is out before the second request of the same
  // write is looked at.
  QTest::newRow("unpaced, in the same write") << false << 0 << false << sameWrite << 0 << 0;
  QTest::newRow("unpaced, before a late reply is handed out")
      << false << 30 << false << afterGap << 29999 << 1;
  QTest::newRow("unpaced, as a late reply is handed out")
      << false << 30 << false << afterGap << 30000 << 0;
}

void TestSimulatedSerialBackend::countsRequestsThatOverlapAReply() {
  QFETCH(bool, pace);
  QFETCH(int, latencyMs);
  QFETCH(bool, silent);
  QFETCH(int, second);
  QFETCH(int, gapUs);
  QFETCH(int, overlaps);

  Line line(pace);
  line.drive.Faults().extraLatency = milliseconds(latencyMs);
  line.drive.Faults().silent = silent;
  const std::string secondRequest = ":P000????\r";
  switch (Second(second)) {
    case Second::AfterTheReply:
      line.port.Write(kRequest);
      while (line.port.BytesAvailable() < kReply.size()) QVERIFY(line.port.WaitForReadyRead(1s));
      // Empties the buffer first, so the second request goes out with the first exchange wholly
      // finished.
      QCOMPARE(line.port.ReadAll(), kReply);
      line.port.Write(secondRequest);
      break;
    case Second::AfterAGap:
      line.port.Write(kRequest);
      line.clock.Advance(microseconds(gapUs));
      line.port.Write(secondRequest);
      break;
    case Second::InTheSameWrite:
      line.port.Write(kRequest + secondRequest);
      break;
  }

  QCOMPARE(line.drive.OverlappingRequests(), std::size_t(overlaps));
  // An overlapping request is still received and recorded; it is marked, not dropped.
  QCOMPARE(line.drive.ReceivedFrames().size(), std::size_t{2});
  QVERIFY(!line.drive.ReceivedFrames().front().overlapsReply);
  // The mark on the second frame has to agree with the drive's count, which is 0 or 1 here.
  QCOMPARE(line.drive.ReceivedFrames().back().overlapsReply, overlaps == 1);
}

void TestSimulatedSerialBackend::refusesUseOfClosedPort_data() {
  QTest::addColumn<PortAction>("action");

  QTest::newRow("write") << PortAction([](auto& port) { port.Write(kRequest); });
  QTest::newRow("wait") << PortAction([](auto& port) { port.WaitForReadyRead(10ms); });
  // The test hands over a closed port, so the first Open has to succeed and the second one has to
  // throw.
  QTest::newRow("open twice") << PortAction([](auto& port) {
    port.Open({});
    port.Open({});
  });
}

void TestSimulatedSerialBackend::refusesUseOfClosedPort() {
  QFETCH(PortAction, action);

  Line line(false);
  line.port.Close();
  QVERIFY_THROWS_EXCEPTION(qalt::SerialPortError, action(line.port));
}

void TestSimulatedSerialBackend::pulledCableLosesPort_data() {
  QTest::addColumn<PortAction>("action");

  QTest::newRow("write") << PortAction([](auto& port) { port.Write(kRequest); });
  QTest::newRow("wait") << PortAction([](auto& port) { port.WaitForReadyRead(10ms); });
  QTest::newRow("open") << PortAction([](auto& port) { port.Open({}); });
  // Closing the port does not undo the loss: opening it again has to fail in the same way.
  QTest::newRow("open after close") << PortAction([](auto& port) {
    port.Close();
    port.Open({});
  });
}

void TestSimulatedSerialBackend::pulledCableLosesPort() {
  QFETCH(PortAction, action);

  Line line(false);
  line.port.Disconnect();
  QVERIFY(!line.port.IsOpen());
  // QVERIFY_THROWS_EXCEPTION would check the type alone, and here the message is compared as well.
  try {
    action(line.port);
    QFAIL("no SerialPortError");
  } catch (const qalt::SerialPortError& error) {
    QCOMPARE(std::string(error.what()), std::string("Serial port lost"));
  }
}

QTEST_APPLESS_MAIN(TestSimulatedSerialBackend)
#include "tst_simulated_serial_backend.moc"
