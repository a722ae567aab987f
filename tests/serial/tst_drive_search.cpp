// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "serial/drive_search.h"
#include "support/port_holder.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {
namespace {

using Outcome = PortProbe::Outcome;

// A simulated drive logging what it took in.
struct LoggedSim {
  LoggedSim(const QTemporaryDir& dir, const QString& name, const QStringList& options)
      : log(dir.filePath(name + ".log")), sim(options + QStringList{"--log", log}) {}
  // The log path is declared before the simulator because members are initialised in this order
  // and the simulator's options contain it.
  QString log;
  test::SimProcess sim;
};

// Every frame a drive took in asks for a value ("????"): nothing was written to it.
bool OnlyReads(const QStringList& frames) {
  static const QRegularExpression read(R"(^:P[0-9]{3}\?\?\?\?\\r$)");
  for (const QString& frame : frames) {
    if (!read.match(frame).hasMatch()) return false;
  }
  return true;
}

}  // namespace

// Probing a port as connecting does, on a connection of its own that is closed again.
class TestDriveSearch : public QObject {
  Q_OBJECT

 private slots:
  void eachPortSaysWhatIsThere_data();
  void eachPortSaysWhatIsThere();
  void portsAreProbedTogetherAndReportedInTheirOrder();
  void cancelledSearchClosesEveryPort();
};

void TestDriveSearch::eachPortSaysWhatIsThere_data() {
  QTest::addColumn<QStringList>("simOptions");
  QTest::addColumn<bool>("heldOpen");
  QTest::addColumn<int>("outcome");
  QTest::addColumn<QString>("model");
  QTest::newRow("drive") << QStringList{} << false << int(Outcome::Answered) << "0071";
  QTest::newRow("other model") << QStringList{"--model", "0061"} << false << int(Outcome::Answered)
                               << "0061";
  QTest::newRow("silent line") << QStringList{"--silent"} << false << int(Outcome::NoAnswer) << "";
  // Something on the line answers, but never a whole reply: no drive is reached there.
  QTest::newRow("cut replies") << QStringList{"--truncate-every", "1"} << false
                               << int(Outcome::ProbeOnly) << "";
  // Another program has the adapter: the drive behind it is not reachable, and says why.
  QTest::newRow("held by another") << QStringList{} << true << int(Outcome::CannotOpen) << "";
}

void TestDriveSearch::eachPortSaysWhatIsThere() {
  QFETCH(QStringList, simOptions);
  QFETCH(bool, heldOpen);
  QFETCH(int, outcome);
  QFETCH(QString, model);
  QTemporaryDir dir;
  // The directory is declared before the drive, so it is removed after the simulator that logs
  // into it has been destroyed.
  LoggedSim drive(dir, "drive", simOptions);
  const QString device = drive.sim.DevicePath();
  QVERIFY(!device.isEmpty());
  std::unique_ptr<QSerialPort> holder;
  if (heldOpen) {
    holder = test::HoldOpen(device);
    QVERIFY(holder);
  }
  // The flag stays false, so the probe has to reach its outcome by itself and not as Stopped.
  const std::atomic<bool> stop{false};
  const PortProbe probe = ProbePort(device, stop);
  QCOMPARE(probe.port, device);
  QCOMPARE(int(probe.outcome), outcome);
  QCOMPARE(QString::fromStdString(probe.identity.model), model);
  if (probe.outcome == Outcome::Answered) {
    QCOMPARE(QString::fromStdString(probe.identity.version), QString("0106"));
  }
  if (probe.outcome == Outcome::CannotOpen) {
    QVERIFY2(QString::fromStdString(probe.failure.English()).contains(device),
             probe.failure.English().c_str());
  }
  // The test's own hold has to go first, or it would be what keeps the port from opening again.
  // Without a holder the reset does nothing.
  holder.reset();
  QVERIFY(test::PortOpensAgain(device));
  const QStringList frames = test::ReceivedFrames(drive.log);
  QVERIFY2(OnlyReads(frames), qPrintable(frames.join(' ')));
  // OnlyReads is also true for no frames, so the held port needs this check to show that nothing
  // reached the drive.
  if (heldOpen) QVERIFY2(frames.isEmpty(), qPrintable(frames.join(' ')));
}

// The silent and the missing port stand between the two drives, so results given in order of
// completion, or without the failed ports, would no longer line up with the list of ports.
void TestDriveSearch::portsAreProbedTogetherAndReportedInTheirOrder() {
  QTemporaryDir dir;
  LoggedSim first(dir, "first", {"--model", "0061"});
  LoggedSim silent(dir, "silent", {"--silent"});
  LoggedSim second(dir, "second", {});
  const std::vector<QString> ports = {first.sim.DevicePath(), silent.sim.DevicePath(),
                                      "/dev/qalt-no-such-port", second.sim.DevicePath()};
  const std::vector<PortProbe> probes = ProbePorts(ports);
  QCOMPARE(probes.size(), ports.size());
  for (std::size_t i = 0; i < ports.size(); ++i) QCOMPARE(probes[i].port, ports[i]);
  QCOMPARE(int(probes[0].outcome), int(Outcome::Answered));
  QCOMPARE(probes[0].identity.model, std::string("0061"));
  QCOMPARE(int(probes[1].outcome), int(Outcome::NoAnswer));
  QCOMPARE(int(probes[2].outcome), int(Outcome::CannotOpen));
  QCOMPARE(int(probes[3].outcome), int(Outcome::Answered));
  QCOMPARE(probes[3].identity.model, std::string("0071"));
  const std::vector<PortProbe> answered = AnsweredProbes(probes);
  QCOMPARE(answered.size(), std::size_t{2});
  // The filtered list keeps the order, so its second entry is the fourth port.
  QCOMPARE(answered[1].port, ports[3]);
  for (const LoggedSim* drive : {&first, &silent, &second}) {
    QVERIFY(test::PortOpensAgain(drive->sim.DevicePath()));
    QVERIFY(OnlyReads(test::ReceivedFrames(drive->log)));
  }
}

void TestDriveSearch::cancelledSearchClosesEveryPort() {
  QTemporaryDir dir;
  LoggedSim silent(dir, "silent", {"--silent"});
  // This drive is silent at first and answers later, so the search can be cancelled before a reply
  // and the second search below can still reach it.
  LoggedSim drive(dir, "drive", {"--silent-for", "5"});
  DriveSearch search;
  // Both spies are connected before Start, so they miss no signal of the search.
  QSignalSpy done(&search, &DriveSearch::Done);
  QSignalSpy portsDone(&search, &DriveSearch::PortDone);
  QVERIFY(search.Start({silent.sim.DevicePath(), drive.sim.DevicePath()}));
  QVERIFY(search.Running());
  QVERIFY(!search.Start({silent.sim.DevicePath()}));
  search.Cancel();
  // Done comes after Cancel has returned; the wait runs the event loop until it arrives. A
  // cancelled port still reports a result, hence two PortDone signals.
  QVERIFY(done.wait(5000));
  QCOMPARE(portsDone.count(), 2);
  QVERIFY(!search.Running());
  const auto probes = done.at(0).at(0).value<std::vector<PortProbe>>();
  QCOMPARE(probes.size(), std::size_t{2});
  // Cancelled before the drive could answer: nothing is reported found.
  for (const PortProbe& probe : probes) QCOMPARE(int(probe.outcome), int(Outcome::Stopped));
  QVERIFY(test::PortOpensAgain(silent.sim.DevicePath()));
  QVERIFY(test::PortOpensAgain(drive.sim.DevicePath()));
  // A search started afresh probes again.
  QVERIFY(search.Start({drive.sim.DevicePath()}));
  QVERIFY(done.wait(10000));
  // The spy still holds the first search's result, so the second one is at index 1.
  const auto again = done.at(1).at(0).value<std::vector<PortProbe>>();
  QCOMPARE(int(again.front().outcome), int(Outcome::Answered));
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestDriveSearch)
#include "tst_drive_search.moc"
