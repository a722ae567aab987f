// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <atomic>
#include <string>
#include <vector>

#include "support/link_rig.h"

using namespace std::chrono_literals;

namespace qalt {

class TestDriveConnector : public QObject {
  Q_OBJECT

 private slots:
  void connectsOnTheFirstAnswer_data();
  void connectsOnTheFirstAnswer();
  void silentDriveTimesOutAfterTenProbes();
  void secondAttemptProbesTenTimesAgain();
  void portThatCannotOpenLeavesTheStateAlone();
  void stoppedSearchSendsNoFurtherProbe();
  void stopCutsShortTheWaitOfAProbe();
};

void TestDriveConnector::connectsOnTheFirstAnswer_data() {
  QTest::addColumn<int>("silentProbes");
  QTest::addColumn<QString>("answer");
  QTest::newRow("first probe") << 0 << ":P9010000\r";
  QTest::newRow("fifth probe") << 4 << ":P9010000\r";
  QTest::newRow("tenth probe") << 9 << ":P9010000\r";
  QTest::newRow("one character that is not a frame") << 0 << "x";
}

void TestDriveConnector::connectsOnTheFirstAnswer() {
  QFETCH(int, silentProbes);
  QFETCH(QString, answer);
  test::ScriptedLinkRig rig;
  int answers = 0;
  rig.connector.SetOnAnswer([&] { ++answers; });
  rig.connector.SetOnTimeOut([] { QFAIL("no time-out expected"); });
  rig.connector.OpenPort();
  for (int i = 0; i < silentProbes; ++i) rig.port->QueueReply("");
  rig.port->QueueReply(answer.toStdString(), 21ms);
  const auto start = rig.clock.Now();

  QVERIFY(rig.connector.ProbeUntilAnswered());

  QCOMPARE(rig.state.LinkState, std::int16_t{1});
  QCOMPARE(rig.state.ProbeFailures, std::int16_t(silentProbes));
  QCOMPARE(answers, 1);
  QVERIFY(rig.comm.PortOpen());
  QCOMPARE(rig.port->Writes(), std::vector<std::string>(silentProbes + 1, ":P901????\r"));
  // Each probe waits its 40 ms whether or not the answer came sooner.
  QVERIFY(rig.clock.Now() - start > (silentProbes + 1) * Clock::Duration(40ms));
}

void TestDriveConnector::silentDriveTimesOutAfterTenProbes() {
  test::ScriptedLinkRig rig;
  bool portOpenAtTimeOut = false;
  rig.connector.SetOnTimeOut([&] { portOpenAtTimeOut = rig.comm.PortOpen(); });
  rig.connector.OpenPort();

  QVERIFY(!rig.connector.ProbeUntilAnswered());

  // "Connection time out" is said while the port is still open; then it closes.
  QVERIFY(portOpenAtTimeOut);
  QVERIFY(!rig.comm.PortOpen());
  QCOMPARE(rig.state.LinkState, std::int16_t{0});
  QCOMPARE(rig.state.ProbeFailures, std::int16_t{0});
}

// The failure count is reset after a time-out, so the next press of OK probes ten times again.
void TestDriveConnector::secondAttemptProbesTenTimesAgain() {
  test::ScriptedLinkRig rig;
  for (int attempt = 0; attempt < 2; ++attempt) {
    rig.connector.OpenPort();
    test::ScriptedBackend* port = rig.port;
    std::size_t probes = 0;
    rig.connector.SetOnTimeOut([&] { probes = port->Writes().size(); });
    QVERIFY(!rig.connector.ProbeUntilAnswered());
    QCOMPARE(probes, std::size_t{10});
  }
}

void TestDriveConnector::portThatCannotOpenLeavesTheStateAlone() {
  test::ScriptedLinkRig rig;
  rig.openFailure = "no such port";
  QVERIFY_THROWS_EXCEPTION(SerialPortError, rig.connector.OpenPort());
  QVERIFY(!rig.comm.PortOpen());
  QCOMPARE(rig.state.LinkState, std::int16_t{0});
  QCOMPARE(rig.state.ProbeFailures, std::int16_t{0});
}

// A search for drives that was called off: no probe goes out, the port is closed, and no
// "Connection time out" is said for a port nobody waits on any more.
void TestDriveConnector::stoppedSearchSendsNoFurtherProbe() {
  test::ScriptedLinkRig rig;
  const std::atomic<bool> stop{true};
  rig.connector.SetStopFlag(&stop);
  rig.connector.SetOnTimeOut([] { QFAIL("no time-out expected"); });
  rig.connector.OpenPort();
  // The port is closed, and its backend gone, before the search returns: what it sent is
  // counted as it goes.
  std::vector<std::string> sent;
  rig.port->onWrite = [&sent](const std::string& bytes) { sent.push_back(bytes); };
  rig.port->QueueReply(":P9010000\r");

  QVERIFY(!rig.connector.ProbeUntilAnswered());

  QVERIFY(sent.empty());
  QVERIFY(!rig.comm.PortOpen());
  QCOMPARE(rig.state.LinkState, std::int16_t{0});
  QCOMPARE(rig.state.ProbeFailures, std::int16_t{0});
}

// A probe over a slow link waits seconds for its answer; the program ending meanwhile does not.
void TestDriveConnector::stopCutsShortTheWaitOfAProbe() {
  test::ScriptedLinkRig rig;
  std::atomic<bool> stop{false};
  rig.connector.SetStopFlag(&stop);
  rig.connector.SetProbeWaitMs(2890);
  rig.connector.OpenPort();
  // Counted here: a probe that gives up closes the port, and the port object goes with it.
  std::size_t probes = 0;
  rig.port->onWrite = [&stop, &probes](const std::string&) {
    ++probes;
    stop = true;
  };
  const auto start = rig.clock.Now();

  QVERIFY(!rig.connector.ProbeUntilAnswered());

  QCOMPARE(probes, std::size_t{1});
  QVERIFY(rig.clock.Now() - start < Clock::Duration(2890ms));
  QVERIFY(!rig.comm.PortOpen());
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestDriveConnector)
#include "tst_drive_connector.moc"
