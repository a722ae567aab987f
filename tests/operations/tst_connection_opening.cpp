// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "operations/connection_opening.h"
#include "protocol/frame.h"
#include "sim/simulated_serial_backend.h"
#include "support/sim_link_rig.h"

namespace qalt {
namespace {

// The session's view of the rig's link, as the drive session hands it to a job.
DriveAccess SessionOf(test::SimLinkRig& rig) {
  AppContext& context = rig.context;
  // The last member is the progress callback, left null because opening a connection is tested
  // without one.
  return {context.Link,          context.clock, context.Connector, context.MSComm1,
          context.ExchangeFlags, context.delay, context.History,   nullptr};
}

std::size_t ProbesReceived(const DriveSimulator& drive) {
  // Counts frames by their text. Reading Pn901 sends the same text as a probe, so after a
  // successful opening the count is one higher than the probes alone.
  return static_cast<std::size_t>(
      std::count_if(drive.ReceivedFrames().begin(), drive.ReceivedFrames().end(),
                    [](const ReceivedFrame& received) { return received.frame == kProbeFrame; }));
}

// Shared by the tests, which pass the name "sim" beside it.
const PortAddress kSimPort{0, "sim"};

// A simulated drive whose requests and replies take their time on the line, character by
// character, as on a real one.
struct PacedLineRig {
  ManualClock clock;
  DriveSimulator drive{clock};
  AppContext context{clock, [this](const std::string&) {
                       return std::make_unique<SimulatedSerialBackend>(drive, clock, true);
                     }};

  DriveAccess Access() {
    return {context.Link,          clock,         context.Connector, context.MSComm1,
            context.ExchangeFlags, context.delay, context.History,   nullptr};
  }
};

}  // namespace

class TestConnectionOpening : public QObject {
  Q_OBJECT

 private slots:
  void answeringDriveBeginsAConnectionWithItsIdentity();
  void silentDriveGetsTenProbesAtEveryAttempt_data();
  void silentDriveGetsTenProbesAtEveryAttempt();
  void driveThatAnswersOnlyTheProbeIsNotTaken();
  void longerReplyTimeoutGivesTheProbesTheSameExtraTime_data();
  void longerReplyTimeoutGivesTheProbesTheSameExtraTime();
  void lineIsLetFallQuietOnlyWhileRepliesMayBeUnderWay_data();
  void lineIsLetFallQuietOnlyWhileRepliesMayBeUnderWay();
};

void TestConnectionOpening::answeringDriveBeginsAConnectionWithItsIdentity() {
  test::SimLinkRig rig;
  DriveAccess drive = SessionOf(rig);
  // Starts in monitor mode so that the end of the test can tell whether the mode was put back.
  rig.state.EnterMonitorMode();
  const ConnectionEpoch before = rig.link.Connection();

  const OpenedConnection opened = OpenConnection(drive, kSimPort, "sim", Opening::Chosen);

  QVERIFY(opened.portOpened);
  QVERIFY(opened.answered);
  QVERIFY(!opened.answeredProbeOnly);
  QCOMPARE(opened.identity, (DriveIdentity{"0071", rig.drive.ValueText(901)}));
  // A successful opening raises the epoch by exactly one, and the result carries the same number
  // the link reports.
  QCOMPARE(opened.epoch, before + 1);
  QCOMPARE(rig.link.Connection(), opened.epoch);
  QVERIFY(rig.comm.PortOpen());
  QCOMPARE(rig.state.LinkState, std::int16_t{1});
  // The identity is read in parameter mode; the mode the connection worked in stays.
  QCOMPARE(rig.state.MonitorMode, std::uint8_t{1});
  QCOMPARE(rig.state.ParameterMode, std::uint8_t{0});
}

void TestConnectionOpening::silentDriveGetsTenProbesAtEveryAttempt_data() {
  QTest::addColumn<int>("failuresBefore");
  QTest::newRow("first attempt") << 0;
  QTest::newRow("after probes that failed before") << 4;
}

void TestConnectionOpening::silentDriveGetsTenProbesAtEveryAttempt() {
  QFETCH(int, failuresBefore);
  test::SimLinkRig rig;
  DriveAccess drive = SessionOf(rig);
  rig.drive.Faults().silent = true;
  // Failures counted earlier must not use up part of this attempt's probes: starting from 4, the
  // drive still gets the full number.
  rig.state.ProbeFailures = static_cast<std::int16_t>(failuresBefore);
  const ConnectionEpoch before = rig.link.Connection();

  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    const OpenedConnection opened = OpenConnection(drive, kSimPort, "sim", Opening::Chosen);
    QVERIFY(opened.portOpened);
    QVERIFY(!opened.answered);
    QVERIFY(!opened.answeredProbeOnly);
    // The count is a running total over both attempts, 10 after the first and 20 after the second,
    // so the failures of the first attempt must not shorten the second.
    QCOMPARE(ProbesReceived(rig.drive), attempt * DriveConnector::kProbeLimit);
  }
  QCOMPARE(rig.link.Connection(), before);
  // A probe counts as a read request. The equal totals show that no identity read follows when the
  // probes go unanswered.
  QCOMPARE(rig.drive.ReadRequests(), std::size_t{2} * DriveConnector::kProbeLimit);
}

void TestConnectionOpening::driveThatAnswersOnlyTheProbeIsNotTaken() {
  test::SimLinkRig rig;
  DriveAccess drive = SessionOf(rig);
  // The drive answers one frame, the probe, and then falls silent, so the identity read is what
  // fails.
  rig.drive.Faults().silentAfter = 1;
  const ConnectionEpoch before = rig.link.Connection();

  const OpenedConnection opened = OpenConnection(drive, kSimPort, "sim", Opening::Chosen);

  QVERIFY(!opened.answered);
  // Set apart from a drive that never answered: here answered is false although something replied.
  QVERIFY(opened.answeredProbeOnly);
  QVERIFY2(opened.failure.starts_with("Drive not responding"), opened.failure.c_str());
  QCOMPARE(rig.link.Connection(), before);
  // The port opened for the attempt is closed again when the identity cannot be read.
  QVERIFY(!rig.comm.PortOpen());
}

void TestConnectionOpening::longerReplyTimeoutGivesTheProbesTheSameExtraTime_data() {
  QTest::addColumn<int>("latencyMs");
  QTest::addColumn<int>("replyTimeoutMs");
  QTest::addColumn<bool>("answered");
  QTest::addColumn<int>("probes");
  // Ten probes of 40 ms each are over before a drive 500 ms away answers the first.
  QTest::newRow("default, far drive") << 500 << 150 << false << 10;
  QTest::newRow("default, near drive") << 10 << 150 << true << 1;
  // 700 ms is 550 more than the default 150. Added to a probe's 40 ms that makes 590, longer than
  // the drive's 500, so the first probe gets its answer.
  QTest::newRow("raised, far drive") << 500 << 700 << true << 1;
}

void TestConnectionOpening::longerReplyTimeoutGivesTheProbesTheSameExtraTime() {
  QFETCH(int, latencyMs);
  QFETCH(int, replyTimeoutMs);
  QFETCH(bool, answered);
  QFETCH(int, probes);
  test::SimLinkRig rig;
  DriveAccess drive = SessionOf(rig);
  rig.drive.Faults().extraLatency = std::chrono::milliseconds(latencyMs);
  // Has to be set before opening, as the probes take their extra time from it.
  rig.link.SetReplyTimeout(std::chrono::milliseconds(replyTimeoutMs));

  const OpenedConnection opened = OpenConnection(drive, kSimPort, "sim", Opening::Chosen);

  QCOMPARE(opened.answered, answered);
  // An answered drive is then asked for Pn901, with the probe's own frame.
  QCOMPARE(ProbesReceived(rig.drive), std::size_t(probes + (answered ? 1 : 0)));
}

void TestConnectionOpening::lineIsLetFallQuietOnlyWhileRepliesMayBeUnderWay_data() {
  QTest::addColumn<int>("latencyMs");
  QTest::addColumn<bool>("waitsForQuiet");
  // Each probe waits 40 ms; a reply takes 10.4 ms on the line after the drive's latency.
  QTest::newRow("first probe answered whole") << 0 << false;
  QTest::newRow("first probe answered whole, late in its wait") << 15 << false;
  QTest::newRow("first probe answered in part") << 25 << true;
  QTest::newRow("answered after one unanswered probe") << 60 << true;
  QTest::newRow("answered after three unanswered probes") << 110 << true;
}

// A drive slower than the probe's wait still has replies on their way when the reads begin:
// the line must fall quiet first, or each read takes the reply before its own. A drive that
// answered the first probe whole has none: the reads follow at once.
void TestConnectionOpening::lineIsLetFallQuietOnlyWhileRepliesMayBeUnderWay() {
  QFETCH(int, latencyMs);
  QFETCH(bool, waitsForQuiet);
  PacedLineRig rig;
  DriveAccess drive = rig.Access();
  for (const std::uint16_t number : {1, 2, 3}) {
    rig.drive.SetValueText(number, "000" + std::to_string(number));
  }
  rig.drive.Faults().extraLatency = std::chrono::milliseconds(latencyMs);

  const OpenedConnection opened = OpenConnection(drive, kSimPort, "sim", Opening::Chosen);

  QVERIFY(opened.answered);
  QCOMPARE(opened.identity, (DriveIdentity{"0071", rig.drive.ValueText(901)}));
  for (const std::uint16_t number : {1, 2, 3, 0, 901}) {
    QCOMPARE(rig.context.Link.ReadParameter(number), rig.drive.ValueText(number));
  }
  const auto& frames = rig.drive.ReceivedFrames();
  const auto firstRead = std::find_if(frames.begin(), frames.end(), [](const ReceivedFrame& f) {
    return f.frame == ReadFrame(kParameterLetter, 0);
  });
  QVERIFY(firstRead != frames.begin() && firstRead != frames.end());
  QCOMPARE(std::prev(firstRead)->frame, std::string(kProbeFrame));
  const auto gap = firstRead->sinceStart - std::prev(firstRead)->sinceStart;
  QCOMPARE(gap >= rig.context.Link.Timeouts().reply, waitsForQuiet);
}

}  // namespace qalt

// This main creates no application object, so code that needs one, such as an event loop, cannot
// be tested here.
QTEST_APPLESS_MAIN(qalt::TestConnectionOpening)
#include "tst_connection_opening.moc"
