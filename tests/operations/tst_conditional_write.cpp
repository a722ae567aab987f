// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <stdexcept>
#include <string>

#include "operations/conditional_write.h"
#include "support/sim_link_rig.h"
#include "values/value_store.h"
#include "values/value_text.h"

Q_DECLARE_METATYPE(qalt::WriteOutcome)

namespace qalt {
namespace {

// The frames the simulated drive took in, without their carriage returns.
QStringList FramesOf(const DriveSimulator& drive) {
  QStringList frames;
  for (const ReceivedFrame& received : drive.ReceivedFrames()) {
    // trimmed() strips white space at both ends, which takes off the carriage return and leaves
    // text that can be compared with the table.
    frames << QString::fromStdString(received.frame).trimmed();
  }
  return frames;
}

// A replay decided on the drive the rig's link talks to now.
WriteResult ReplayOn(test::SimLinkRig& rig, std::uint16_t number, const std::string& expected,
                     const std::string& text) {
  return WriteIfDriveHolds(rig.link, rig.store,
                           ConfirmedWrite::Replay(rig.link.Connection(), number, text, expected));
}

}  // namespace

class TestConditionalWrite : public QObject {
  Q_OBJECT

 private slots:
  void writesOnlyOverTheExpectedValue_data();
  void writesOnlyOverTheExpectedValue();
  void replyThatIsNoValueMatchesNothing();
  void onlyValueTextsAreWritten_data();
  void onlyValueTextsAreWritten();
  void silentDriveEndsTheWriteBeforeItIsSent();
  void replayOfAnotherConnectionSendsNothing();
  void entryWithoutASeenValueIsRefused();
};

void TestConditionalWrite::writesOnlyOverTheExpectedValue_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("driveHolds");  // set on the drive before the call
  QTest::addColumn<bool>("refuses");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<QString>("text");
  QTest::addColumn<WriteOutcome>("outcome");
  QTest::addColumn<QStringList>("frames");
  QTest::addColumn<QString>("driveAfter");

  const auto written = WriteOutcome::Written;
  const auto refused = WriteOutcome::Refused;
  const auto other = WriteOutcome::DriveHoldsOther;
  QTest::newRow("the drive holds the expected value")
      << 304 << "0064" << false << "0064"
      << "F448" << written << QStringList{":P304????", ":P304F448"} << "F448";
  QTest::newRow("expected in other case of digits")
      << 100 << "05DC" << false << "05dc"
      << "0190" << written << QStringList{":P100????", ":P1000190"} << "0190";
  QTest::newRow("the drive changed it meanwhile: nothing is sent")
      << 304 << "07D0" << false << "0064"
      << "F448" << other << QStringList{":P304????"} << "07D0";
  QTest::newRow("the drive already holds the new text, not the expected one")
      << 304 << "F448" << false << "0064"
      << "F448" << other << QStringList{":P304????"} << "F448";
  QTest::newRow("nothing was expected") << 304 << "0064" << false << ""
                                        << "F448" << other << QStringList{":P304????"} << "0064";
  QTest::newRow("the drive refuses the write")
      << 304 << "0064" << true << "0064"
      << "F448" << refused << QStringList{":P304????", ":P304F448"} << "0064";
}

void TestConditionalWrite::writesOnlyOverTheExpectedValue() {
  QFETCH(int, number);
  QFETCH(QString, driveHolds);
  QFETCH(bool, refuses);
  QFETCH(QString, expected);
  QFETCH(QString, text);
  QFETCH(WriteOutcome, outcome);
  QFETCH(QStringList, frames);
  QFETCH(QString, driveAfter);
  test::SimLinkRig rig;
  const auto parameter = std::uint16_t(number);
  rig.drive.SetValueText(parameter, driveHolds.toStdString());
  if (refuses) rig.drive.Faults().refuseWrites = {parameter};
  // An entry waiting to be written: whatever the outcome, the store then holds the drive's text,
  // and no entry waits any more (the caller marks a refused write as an entry again).
  rig.store.StoreEnteredText(parameter, text.toStdString());

  const WriteResult result = ReplayOn(rig, parameter, expected.toStdString(), text.toStdString());

  QCOMPARE(result.outcome, outcome);
  QCOMPARE(QString::fromStdString(result.driveText), driveHolds);
  QCOMPARE(FramesOf(rig.drive), frames);
  QCOMPARE(QString::fromStdString(rig.drive.ValueText(parameter)), driveAfter);
  // The store shows what the drive holds, as the drive's, and with its signed number.
  QCOMPARE(QString::fromStdString(rig.store.Text(parameter)), driveAfter);
  QCOMPARE(rig.store.FromDriveMark(parameter), std::uint8_t{1});
  if (rig.store.SignedValue(parameter)) {
    QCOMPARE(*rig.store.SignedValue(parameter), ValueTextToSigned(driveAfter.toStdString()));
  }
  QCOMPARE(rig.store.PendingWriteMark(parameter), std::uint8_t{0});
}

void TestConditionalWrite::replyThatIsNoValueMatchesNothing() {
  test::SimLinkRig rig;
  rig.drive.Faults().garbageEveryNth = 1;

  const WriteResult result = ReplayOn(rig, 304, "0064", "F448");

  QCOMPARE(result.outcome, WriteOutcome::DriveHoldsOther);
  QVERIFY(!IsValueText(result.driveText));
  // Read on every request a read may send, and never written.
  QCOMPARE(FramesOf(rig.drive), QStringList(1 + rig.link.Timeouts().readResends, ":P304????"));
  QCOMPARE(rig.drive.ValueText(304), std::string("0064"));
  // Stored as it came, as a read stores it.
  QCOMPARE(rig.store.Text(304), result.driveText);
}

void TestConditionalWrite::onlyValueTextsAreWritten_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("None") << "None";
  QTest::newRow("empty") << "";
  QTest::newRow("three digits") << "448";
  // F448 read as a signed 16-bit number is -3000, but the function takes the four digits and not
  // the decimal form.
  QTest::newRow("a number as shown") << "-3000";
}

void TestConditionalWrite::onlyValueTextsAreWritten() {
  QFETCH(QString, text);
  test::SimLinkRig rig;
  QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ReplayOn(rig, 304, "0064", text.toStdString()));
  QVERIFY(rig.drive.ReceivedFrames().empty());
  QVERIFY(rig.store.Text(304).empty());
}

void TestConditionalWrite::silentDriveEndsTheWriteBeforeItIsSent() {
  test::SimLinkRig rig;
  rig.drive.Faults().silent = true;
  QVERIFY_THROWS_EXCEPTION(DriveNotRespondingError, ReplayOn(rig, 304, "0064", "F448"));
  for (const QString& frame : FramesOf(rig.drive)) QCOMPARE(frame, QString(":P304????"));
  QCOMPARE(rig.drive.WriteRequests(), std::size_t{0});
}

// Decided on the drive of a connection before a reconnection: the drive now may be another.
void TestConditionalWrite::replayOfAnotherConnectionSendsNothing() {
  test::SimLinkRig rig;
  const ConnectionEpoch before = rig.link.Connection();
  rig.link.BeginConnection();
  QVERIFY_THROWS_EXCEPTION(
      StaleConnectionError,
      WriteIfDriveHolds(rig.link, rig.store, ConfirmedWrite::Replay(before, 304, "F448", "0064")));
  QVERIFY(rig.drive.ReceivedFrames().empty());
}

// A compare-and-set that compares with nothing would be a plain write in disguise.
void TestConditionalWrite::entryWithoutASeenValueIsRefused() {
  test::SimLinkRig rig;
  QVERIFY_THROWS_EXCEPTION(
      std::invalid_argument,
      WriteIfDriveHolds(rig.link, rig.store,
                        ConfirmedWrite::Entry(rig.link.Connection(), 304, "F448")));
  QVERIFY(rig.drive.ReceivedFrames().empty());
}

}  // namespace qalt

// This main creates a QCoreApplication without a GUI. The .moc include below it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(qalt::TestConditionalWrite)
#include "tst_conditional_write.moc"
