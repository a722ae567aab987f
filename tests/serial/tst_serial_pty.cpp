// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "context/app_context.h"
#include "core/clock.h"
#include "serial/port_factory.h"
#include "support/entered_write.h"
#include "support/sim_process.h"

namespace qalt {

// The drive link over the real serial stack: Qt SerialPort on a pseudo-terminal served by
// qalt-drive-sim.
class TestSerialPty : public QObject {
  Q_OBJECT

 private slots:
  void exchangesWithTheSimulatedDrive();
  void silentDriveIsReportedNotWaitedFor();
  void vanishedPortFailsTheNextExchange();

 private:
  // Member order matters: clock is passed to context's constructor and the three references bind
  // to members of context, so both must be declared above what uses them.
  struct Rig {
    SteadyClock clock;
    AppContext context{clock, MakePortFactory(clock)};
    SharedState& state = context.ExchangeFlags;
    DriveConnector& connector = context.Connector;
    DriveLink& link = context.Link;

    // Constructing a Rig only sets the port name; a test still calls OpenPort itself before its
    // first exchange.
    explicit Rig(const QString& device) { context.MSComm1.SetPortName(device.toStdString()); }
  };
};

void TestSerialPty::exchangesWithTheSimulatedDrive() {
  test::SimProcess sim;
  QVERIFY2(!sim.DevicePath().isEmpty(), "qalt-drive-sim did not print its device path");
  Rig rig(sim.DevicePath());

  rig.connector.OpenPort();
  QVERIFY(rig.connector.ProbeUntilAnswered());
  // 0BB8 is hexadecimal for 3000.
  QCOMPARE(rig.link.ReadParameter(904), std::string("0BB8"));
  QCOMPARE(int(test::WriteEntered(rig.link, 100, "07D0")), 0);
  // Reading the parameter back shows that the drive stored 07D0 (2000) and did not merely
  // acknowledge the write.
  QCOMPARE(rig.link.ReadParameter(100), std::string("07D0"));

  rig.state.EnterMonitorMode();
  const std::string speed = rig.link.ReadMonitorItem(0);
  // Only the length is checked, since the value of a monitor item changes as time passes.
  QCOMPARE(speed.size(), std::size_t{4});
}

void TestSerialPty::silentDriveIsReportedNotWaitedFor() {
  test::SimProcess sim({"--silent"});
  QVERIFY(!sim.DevicePath().isEmpty());
  Rig rig(sim.DevicePath());
  rig.connector.OpenPort();

  // Silence shows differently per call: a read throws, a write returns 1 where a successful one
  // returned 0, and the probe returns false.
  QVERIFY_THROWS_EXCEPTION(DriveNotRespondingError, rig.link.ReadParameter(904));
  QCOMPARE(int(test::WriteEntered(rig.link, 100, "07D0")), 1);
  QVERIFY(!rig.connector.ProbeUntilAnswered());
}

// A pulled cable: the next exchange fails with an error instead of hanging or crashing.
void TestSerialPty::vanishedPortFailsTheNextExchange() {
  // Held by pointer so that the simulator can be ended in mid-test while the Rig and its open port
  // live on.
  auto sim = std::make_unique<test::SimProcess>();
  QVERIFY(!sim->DevicePath().isEmpty());
  Rig rig(sim->DevicePath());
  rig.connector.OpenPort();
  QCOMPARE(rig.link.ReadParameter(904), std::string("0BB8"));

  sim.reset();

  bool failed = false;
  try {
    rig.link.ReadParameter(904);
  } catch (const SerialPortError&) {
    // Either error type passes, as the test asks only that the exchange ends in an error; a read
    // that returns normally leaves failed false.
    failed = true;
  } catch (const DriveNotRespondingError&) {
    failed = true;
  }
  QVERIFY(failed);
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestSerialPty)
#include "tst_serial_pty.moc"
