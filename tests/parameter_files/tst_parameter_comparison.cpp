// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "operations/selected_writes.h"
#include "parameter_files/parameter_comparison.h"
#include "support/sim_link_rig.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt {
namespace {

// Checks three things: how a parameter's value text is shown, which differences a parameter file
// has from the values read from a drive, and how chosen differences are written back. Comparison
// tests fill a ValueStore with drive texts, hand it and the file's records to
// CompareDriveWithFile, and match one formatted line per difference. Write tests run
// WriteSelectedValues against a simulated drive, then look at the result, the frames the drive
// took in, the drive's own values and the store. The helpers turn short "NNN TEXT" strings into
// records and results back into strings, so each expectation reads as plain text.
std::vector<CheckedRecord> Records(const QStringList& records) {
  std::vector<CheckedRecord> checked;
  for (const QString& record : records) {
    // The first three characters are the number and the text starts at index 4, past the blank:
    // "304 F448" gives 304 and "F448". The number therefore needs its leading zeros, as in "000
    // 0071".
    checked.push_back({std::uint16_t(record.left(3).toInt()), record.mid(4).toStdString()});
  }
  return checked;
}

// "Pn304 0064>F448 100>-3000" for each difference.
QStringList Described(const ParameterComparison& comparison) {
  QStringList described;
  for (const ParameterDifference& d : comparison.differences) {
    described << QString::fromStdString(ParameterName(d.number) + " " + d.currentText + ">" +
                                        d.incomingText + " " + d.currentShown + ">" +
                                        d.incomingShown);
  }
  return described;
}

// The frames the simulated drive took in, without their carriage returns.
QStringList FramesOf(const DriveSimulator& drive) {
  QStringList frames;
  for (const ReceivedFrame& received : drive.ReceivedFrames()) {
    frames << QString::fromStdString(received.frame).trimmed();
  }
  return frames;
}

}  // namespace

// Qt Test calls the private slots in the order they are declared. A slot with a `_data` partner
// runs once for each row the partner adds, and QFETCH names must match the column names there.
class TestParameterComparison : public QObject {
  Q_OBJECT

 private slots:
  void showsValueTextsAsTheirSheet_data();
  void showsValueTextsAsTheirSheet();
  void comparesWhatAnUploadWouldWrite_data();
  void comparesWhatAnUploadWouldWrite();
  void writesChosenValuesInAscendingOrder();
  void refusalStopsTheWritesAndIsNamed_data();
  void refusalStopsTheWritesAndIsNamed();
  void valueTheDriveChangedStopsTheWrites_data();
  void valueTheDriveChangedStopsTheWrites();
};

void TestParameterComparison::showsValueTextsAsTheirSheet_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  QTest::newRow("unsigned") << 100 << "05DC"
                            << "1500";
  QTest::newRow("unsigned, lower-case digits") << 100 << "05dc"
                                               << "1500";
  // F448 is 62536 unsigned; read as a 16-bit two's complement number it is 62536 - 65536 = -3000.
  QTest::newRow("signed") << 304 << "F448"
                          << "-3000";
  QTest::newRow("signed Pn213") << 213 << "8000"
                                << "-32768";
  // The leading digit is left out of the shown text: 0171 becomes 1-7-1.
  QTest::newRow("digit group c2-c3-c4") << 0 << "0171"
                                        << "1-7-1";
  QTest::newRow("digit group c1c2-c3c4") << 512 << "0A10"
                                         << "0A-10";
  // The last digit stands alone, and the digits before it are shown as one decimal number: 012 in
  // hexadecimal is 18, so 0123 becomes 18-3.
  QTest::newRow("signal assignment") << 525 << "0123"
                                     << "18-3";
  QTest::newRow("on no sheet: the text") << 303 << "FFFF"
                                         << "FFFF";
  QTest::newRow("the drive lacks it") << 304 << "None"
                                      << "None";
  // A text that is not four hexadecimal digits must pass through unchanged, so the user sees what
  // the drive really sent.
  QTest::newRow("garbled reply as it came") << 100 << "#?Z!"
                                            << "#?Z!";
  // An empty text means no value is held; the dash keeps it apart from "None", which is a value
  // text of its own.
  QTest::newRow("absent") << 100 << ""
                          << "-";
}

void TestParameterComparison::showsValueTextsAsTheirSheet() {
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QCOMPARE(QString::fromStdString(ShownValueText(std::uint16_t(number), text.toStdString())),
           shown);
}

void TestParameterComparison::comparesWhatAnUploadWouldWrite_data() {
  QTest::addColumn<QStringList>("drive");  // "NNN TEXT"
  QTest::addColumn<QStringList>("file");
  QTest::addColumn<QStringList>("differences");
  QTest::addColumn<int>("compared");
  // The file lists 304, 100, 000, 305, yet the differences come out sorted by number. Pn305 is
  // equal on both sides, so it counts among the 4 compared but gives no difference.
  QTest::newRow("a number, a signed and a digit-coded parameter, in ascending order")
      << QStringList{"000 0071", "100 0190", "304 0064", "305 0064"}
      << QStringList{"304 F448", "100 05DC", "000 0171", "305 0064"}
      << QStringList{"Pn000 0071>0171 0-7-1>1-7-1", "Pn100 0190>05DC 400>1500",
                     "Pn304 0064>F448 100>-3000"}
      << 4;
  QTest::newRow("identical, whatever the case of the digits")
      << QStringList{"904 0BB8"} << QStringList{"904 0bb8"} << QStringList{} << 1;
  // 05DC alone would differ from 0190, but the later record replaces it and equals the drive's
  // value. The parameter counts once in `compared`, not once for each record.
  QTest::newRow("the last record wins")
      << QStringList{"100 0190"} << QStringList{"100 05DC", "100 0190"} << QStringList{} << 1;
  QTest::newRow("None is not sent, so not compared")
      << QStringList{"100 0190", "305 0064"} << QStringList{"100 0191", "305 None"}
      << QStringList{"Pn100 0190>0191 400>401"} << 1;
  // The None record cancels 0191 instead of being skipped, which would leave the earlier record in
  // force. Nothing remains to compare, hence 0.
  QTest::newRow("a later None takes back an earlier record")
      << QStringList{"100 0190"} << QStringList{"100 0191", "100 None"} << QStringList{} << 0;
  QTest::newRow("Pn900 and Pn901 are never written")
      << QStringList{"900 0000", "901 0000"} << QStringList{"900 0001", "901 0001"} << QStringList{}
      << 0;
  // None on the drive's side is still compared, unlike None in the file, and is shown as it stands
  // beside the signed reading of F448.
  QTest::newRow("a parameter the drive lacks differs")
      << QStringList{"304 None"} << QStringList{"304 F448"}
      << QStringList{"Pn304 None>F448 None>-3000"} << 1;
}

void TestParameterComparison::comparesWhatAnUploadWouldWrite() {
  QFETCH(QStringList, drive);
  QFETCH(QStringList, file);
  QFETCH(QStringList, differences);
  QFETCH(int, compared);
  ValueStore store{CatalogueValueSets()};
  for (const CheckedRecord& record : Records(drive)) {
    store.StoreDriveText(record.number, record.valueText, SignedReading::Keep);
  }
  const ParameterComparison comparison = CompareDriveWithFile(store, Records(file));
  QCOMPARE(Described(comparison), differences);
  // Checked apart from the differences: an empty list alone could not tell "all equal" from
  // "nothing compared".
  QCOMPARE(comparison.compared, std::size_t(compared));
}

void TestParameterComparison::writesChosenValuesInAscendingOrder() {
  test::SimLinkRig rig;
  // Each entry is a number with two texts: what the drive is expected to hold and what to write.
  // Pn304 is given before Pn100 so that the ascending order checked below cannot come from the
  // order given here. The expected texts have to match the simulated drive's starting values, or
  // the run would stop as changed.
  const ChosenWrites chosen{{304, {"0064", "F448"}}, {100, {"0190", "05DC"}}};
  SelectedWritesResult result;
  WriteSelectedValues(rig.link, rig.store, chosen, rig.link.Connection(), result);
  QCOMPARE(result.written, (std::vector<std::uint16_t>{100, 304}));
  QVERIFY(!result.refused);
  QVERIFY(!result.changed);
  // Each write after a read of its parameter.
  QCOMPARE(FramesOf(rig.drive), (QStringList{":P100????", ":P10005DC", ":P304????", ":P304F448"}));
  QCOMPARE(rig.drive.ValueText(100), std::string("05DC"));
  QCOMPARE(rig.drive.ValueText(304), std::string("F448"));
  // Stored as the drive's: a sheet shows it, and Save may write it.
  QCOMPARE(rig.store.Text(304), std::string("F448"));
  QCOMPARE(rig.store.SignedValue(304), std::optional<std::int16_t>(-3000));
  QCOMPARE(rig.store.FromDriveMark(304), std::uint8_t{1});
}

void TestParameterComparison::refusalStopsTheWritesAndIsNamed_data() {
  QTest::addColumn<int>("refused");
  QTest::addColumn<QString>("message");
  // A refusal of the very first write has its own ending, "no parameter was written", because
  // there is no earlier number to name.
  QTest::newRow("first") << 100
                         << "The drive did not confirm the write of Pn100 (value 05DC). The writes "
                            "stopped there: no parameter was written.";
  QTest::newRow("middle") << 304
                          << "The drive did not confirm the write of Pn304 (value F448). The "
                             "writes stopped there: Pn100 was written, Pn304 and the ones after it "
                             "were not.";
}

void TestParameterComparison::refusalStopsTheWritesAndIsNamed() {
  QFETCH(int, refused);
  QFETCH(QString, message);
  test::SimLinkRig rig;
  rig.drive.Faults().refuseWrites = {std::uint16_t(refused)};
  // The expected text for Pn511 is taken from the simulated drive itself, so that entry would pass
  // the check before its write. Only the earlier refusal can keep 0001 from being written.
  const std::string before = rig.drive.ValueText(511);
  SelectedWritesResult result;
  WriteSelectedValues(rig.link, rig.store,
                      {{100, {"0190", "05DC"}}, {304, {"0064", "F448"}}, {511, {before, "0001"}}},
                      rig.link.Connection(), result);
  QCOMPARE(result.refused, std::optional<std::uint16_t>(refused));
  QCOMPARE(QString::fromStdString(SelectedStopMessage(result).English()), message);
  // Nothing after the refusal reached the drive.
  QCOMPARE(rig.drive.ValueText(511), before);
  // An empty text shows that Pn511 was not even read: a read would have left the drive's value in
  // the store.
  QVERIFY(rig.store.Text(511).empty());
}

void TestParameterComparison::valueTheDriveChangedStopsTheWrites_data() {
  QTest::addColumn<int>("changed");
  QTest::addColumn<QString>("holds");
  QTest::addColumn<QStringList>("frames");
  QTest::addColumn<QString>("message");
  // The message gives both values in the sheet's form: F830 is 63536 - 65536 = -2000, and the
  // expected 0064 is 100. The only frame is the read, as the mismatch is found before a write goes
  // out.
  QTest::newRow("first, a signed value")
      << 304 << "F830" << QStringList{":P304????"}
      << "Pn304 was not written: the drive now holds -2000, not 100 as the comparison showed. "
         "The writes stopped there: no parameter was written.";
  // Pn304 still matches and is written before Pn512 is read. The stop does not undo that write, so
  // the message names Pn304 as written.
  QTest::newRow("after a write, a digit-coded value")
      << 512 << "0A10" << QStringList{":P304????", ":P304F448", ":P512????"}
      << "Pn512 was not written: the drive now holds 0A-10, not 00-00 as the comparison showed. "
         "The writes stopped there: Pn304 was written, Pn512 and the ones after it were not.";
  QTest::newRow("the drive lacks it now")
      << 304 << "None" << QStringList{":P304????"}
      << "Pn304 was not written: the drive now holds None, not 100 as the comparison showed. The "
         "writes stopped there: no parameter was written.";
}

void TestParameterComparison::valueTheDriveChangedStopsTheWrites() {
  QFETCH(int, changed);
  QFETCH(QString, holds);
  QFETCH(QStringList, frames);
  QFETCH(QString, message);
  test::SimLinkRig rig;
  // Pn512 and Pn605 start at the 0000 their entries expect, so only the parameter changed below
  // can mismatch. Pn605 is given first but has the highest number, so its turn would come last.
  rig.drive.SetValueText(512, "0000");
  rig.drive.SetValueText(605, "0000");
  const ChosenWrites chosen{
      {605, {"0000", "0001"}}, {304, {"0064", "F448"}}, {512, {"0000", "0102"}}};
  const auto number = std::uint16_t(changed);
  if (holds == "None") {
    // A parameter the drive lacks is simulated as a fault, not as a stored text; the read then
    // yields "None", which differs from the expected 0064.
    rig.drive.Faults().missing = {number};
  } else {
    rig.drive.SetValueText(number, holds.toStdString());
  }
  SelectedWritesResult result;
  WriteSelectedValues(rig.link, rig.store, chosen, rig.link.Connection(), result);
  QCOMPARE(result.changed, std::optional<std::uint16_t>(number));
  QCOMPARE(QString::fromStdString(result.changedText), holds);
  // A changed value and a refused write are reported in separate fields; a stop for one must not
  // set the other.
  QVERIFY(!result.refused);
  QCOMPARE(QString::fromStdString(SelectedStopMessage(result).English()), message);
  QCOMPARE(FramesOf(rig.drive), frames);
  // The drive keeps its own value, and the store shows it as the drive's.
  QCOMPARE(QString::fromStdString(rig.store.Text(number)), holds);
  // Pn605 still matched its expected 0000 and would have become 0001 had the run gone on after the
  // mismatch.
  QCOMPARE(rig.drive.ValueText(605), std::string("0000"));
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestParameterComparison)
#include "tst_parameter_comparison.moc"
