// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <memory>
#include <vector>

#include "context/app_context.h"
#include "core/clock.h"
#include "journal/drive_history.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"
#include "support/entered_write.h"

namespace qalt {
namespace {

// The link as the program wires it, to a simulated drive, with the history's records kept.
struct HistoryRig {
  // Members are built in the order they stand here: the drive takes the clock, and the context's
  // factory reaches both through `this`, so moving the context above them would hand it objects
  // not yet built.
  ManualClock clock;
  DriveSimulator drive{clock};
  AppContext context{clock, [this](const std::string&) {
                       return std::make_unique<SimulatedSerialBackend>(drive, clock);
                     }};
  std::vector<WriteRecord> records;

  // The clock text is fixed so that a record's time can be compared exactly, and the sink is in
  // place before any write can make a record.
  HistoryRig() {
    context.History.SetNow([] { return std::string("2026-12-15T10:00:00.000+00:00"); });
    context.History.SetSink([this](const WriteRecord& record) { records.push_back(record); });
    context.MSComm1.SetPortName("COM7");
    context.MSComm1.SetPortOpen(true);
    context.History.StartConnection("COM7");
  }
};

}  // namespace

// Every write over the link becomes a record: before it, the text last read or written over
// this connection; after it, the text and its form on the sheet; the drive's verdict; the cause.
class TestDriveHistory : public QObject {
  Q_OBJECT

 private slots:
  void writeAfterAReadKnowsWhatItReplaced() {
    HistoryRig rig;
    // Parameter 0 supplies the record's model and parameter 104 its text before the write; without
    // these reads both fields would be empty.
    rig.context.Link.ReadParameter(0);
    rig.context.Link.ReadParameter(104);
    rig.context.History.SetCause(kCauseEdit);

    QCOMPARE(test::WriteEntered(rig.context.Link, 104, "0190"), std::uint8_t{0});

    QCOMPARE(rig.records.size(), std::size_t{1});
    const WriteRecord& record = rig.records.front();
    QCOMPARE(record.time, std::string("2026-12-15T10:00:00.000+00:00"));
    QCOMPARE(record.port, std::string("COM7"));
    QCOMPARE(record.model, std::string("0071"));
    QCOMPARE(record.version, std::string());  // Pn901 was not read
    QCOMPARE(record.parameter, std::uint16_t{104});
    QCOMPARE(record.before, std::string("00C8"));
    QCOMPARE(record.after, std::string("0190"));
    // The sheet shows the hexadecimal text in decimal: 0190 is 1 * 256 + 9 * 16 = 400.
    QCOMPARE(record.shown, std::string("400"));
    QVERIFY(record.accepted);
    QCOMPARE(record.cause, std::string("edit"));
  }

  // Three writes to one parameter, the middle one refused: a refused write is still recorded, but
  // its text must not become the next record's `before`.
  void beforeFollowsAcceptedWritesOnly() {
    HistoryRig rig;
    test::WriteEntered(rig.context.Link, 104, "0190");  // nothing read yet
    rig.drive.Faults().refuseWrites = {104};
    test::WriteEntered(rig.context.Link, 104, "0200");
    rig.drive.Faults().refuseWrites = {};
    test::WriteEntered(rig.context.Link, 104, "0210");

    QCOMPARE(rig.records.size(), std::size_t{3});
    QCOMPARE(rig.records[0].before, std::string());
    QCOMPARE(rig.records[1].before, std::string("0190"));
    QVERIFY(!rig.records[1].accepted);
    // The refused 0200 never reached the drive, so the third write still replaces 0190.
    QCOMPARE(rig.records[2].before, std::string("0190"));
  }

  // Monitor item 0 and parameter 0 share a number; the item's text, read in monitor mode, must not
  // be taken for the model or for the parameter's old text.
  void monitorReadsAreNotParameters() {
    HistoryRig rig;
    rig.context.ExchangeFlags.EnterMonitorMode();
    rig.context.Link.ReadMonitorItem(0);
    rig.context.ExchangeFlags.EnterParameterMode();
    test::WriteEntered(rig.context.Link, 0, "0171");
    QCOMPARE(rig.records.front().before, std::string());
    QCOMPARE(rig.records.front().model, std::string());
  }

  // The text read from 104 belongs to the first connection; after the second start it must not
  // turn up as `before`, even though the link itself stays open.
  void newConnectionForgetsTheDrive() {
    HistoryRig rig;
    rig.context.Link.ReadParameter(104);
    rig.context.History.StartConnection("/dev/ttyUSB1");
    test::WriteEntered(rig.context.Link, 104, "0190");
    QCOMPARE(rig.records.front().before, std::string());
    QCOMPARE(rig.records.front().port, std::string("/dev/ttyUSB1"));
  }

  void shownAsTheSheetShowsIt_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unsigned") << 104 << "05DC"
                              << "1500";
    // The same four digits are read by the parameter's own form: F448 is 62536 unsigned, and less
    // 65536 it is -3000.
    QTest::newRow("signed") << 304 << "F448"
                            << "-3000";
    // Each digit stands for itself and the leading zero is dropped, so 0171 becomes 1-7-1.
    QTest::newRow("digit groups") << 0 << "0171"
                                  << "1-7-1";
    QTest::newRow("no sheet shows it") << 999 << "0001"
                                       << "0001";
    QTest::newRow("not a number") << 104 << "zz!!"
                                  << "zz!!";
  }
  void shownAsTheSheetShowsIt() {
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // A history on its own, with no link, clock or connection set, is enough here: the shown form
    // depends on the parameter number and the text alone.
    DriveHistory history;
    std::vector<WriteRecord> records;
    history.SetSink([&](const WriteRecord& record) { records.push_back(record); });
    history.ParameterWritten(static_cast<std::uint16_t>(number), text.toStdString(), true);
    QCOMPARE(QString::fromStdString(records.front().shown), shown);
  }
};

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestDriveHistory)
#include "tst_drive_history.moc"
