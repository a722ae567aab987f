// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <map>
#include <set>

#include "editing/edit_check.h"
#include "editing/write_back.h"
#include "support/sim_link_rig.h"
#include "values/value_text.h"

namespace qalt {

namespace {

// A rig whose store holds, for each marked parameter, a value the drive does not hold yet.
struct MarkedEdits {
  // The rig joins the simulated drive, the value store and the link, so a test can compare what
  // the store holds with what reached the drive.
  test::SimLinkRig rig;
  std::map<int, std::string> before;  // the drive's text of each marked parameter
  std::map<int, std::string> edited;
  // Passed to WriteBack as the entries made in this session. Later runs in the tests pass an empty
  // set instead.
  std::set<std::uint16_t> enteredNow;

  explicit MarkedEdits(const QList<int>& marked) {
    for (const int number : marked) {
      const auto n = static_cast<std::uint16_t>(number);
      before[number] = rig.drive.ValueText(n);
      // XOR with a nonzero constant always changes the number: 0000 becomes 005A and 005A becomes
      // 0000. If the two texts could be equal, Written() would report a write that never happened.
      edited[number] = ValueTextFromNumber(ValueTextToUnsigned(before[number]) ^ 0x5A);
      // The sheet showed the drive's value when the entry was made over it.
      rig.store.StoreDriveText(n, before[number]);
      // This must follow StoreDriveText, so that the entry is a change over a known value. The
      // tests expect it to leave the mark at 1.
      rig.store.StoreEnteredText(n, edited[number]);
      enteredNow.insert(n);
    }
  }

  // Asks the drive and not the store, which shows the edited text even when the write was refused.
  // The number must be one of those marked, because at() throws for any other.
  bool Written(int number) const {
    return rig.drive.ValueText(static_cast<std::uint16_t>(number)) == edited.at(number);
  }
  int Mark(int number) { return rig.store.PendingWriteMark(static_cast<std::uint16_t>(number)); }
};

}  // namespace

// Runs WriteBack against a simulated drive and checks three things after each run: the drive's
// texts, its request counters and the pending marks in the store. A mark of 1 means the edit still
// has to go out, 0 that it is done with.
class TestWriteBack : public QObject {
  Q_OBJECT

 private slots:
  void writesMarksOfTheSheetInAscendingOrder_data();
  void writesMarksOfTheSheetInAscendingOrder();
  void nextWriteBackRetriesFromTheRefusedMark();
  void missingValueIsSkippedAndItsMarkCleared();
  void acceptedEditReachesTheDrive_data();
  void acceptedEditReachesTheDrive();
};

void TestWriteBack::writesMarksOfTheSheetInAscendingOrder_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<QList<int>>("marked");
  QTest::addColumn<QList<int>>("refused");
  QTest::addColumn<int>("stoppedAt");  // -1: the write-back ran to the end
  QTest::addColumn<QList<int>>("written");
  QTest::addColumn<int>("requests");

  // Deliberately out of order. With Pn103 refused, an ascending run writes Pn100 and never reaches
  // Pn110, while a run in the order given here would write Pn110 first.
  const QList<int> three{110, 100, 103};
  QTest::newRow("all accepted") << 1 << three << QList<int>{} << -1 << QList<int>{100, 103, 110}
                                << 3;
  // The refused write counts as a request too, hence 1 request with nothing written.
  QTest::newRow("first refused") << 1 << three << QList<int>{100} << 100 << QList<int>{} << 1;
  QTest::newRow("second refused") << 1 << three << QList<int>{103} << 103 << QList<int>{100} << 2;
  QTest::newRow("last refused") << 1 << three << QList<int>{110} << 110 << QList<int>{100, 103}
                                << 3;
  QTest::newRow("sheet 9 from Pn900 to Pn988")
      << 9 << QList<int>{988, 902, 904} << QList<int>{} << -1 << QList<int>{902, 904, 988} << 3;
  // Pn000 is a real parameter, so neither the number 0 nor sheet 0 may be taken to mean "none".
  QTest::newRow("sheet 0 edges") << 0 << QList<int>{3, 0} << QList<int>{} << -1 << QList<int>{0, 3}
                                 << 2;
  QTest::newRow("no marks") << 1 << QList<int>{} << QList<int>{} << -1 << QList<int>{} << 0;
  QTest::newRow("marks on other sheets stay")
      << 1 << QList<int>{0, 100, 200, 988} << QList<int>{} << -1 << QList<int>{100} << 1;
  // Pn200 would be refused if it were sent, but a run for sheet 1 never sends it, so the run ends
  // without a refusal.
  QTest::newRow("refusal on another sheet does not stop it")
      << 1 << QList<int>{100, 200} << QList<int>{200} << -1 << QList<int>{100} << 1;
  // Both marks lie on sheet 8 itself, yet no request goes out and both stay at 1.
  QTest::newRow("sheet 8 writes nothing")
      << 8 << QList<int>{800, 869} << QList<int>{} << -1 << QList<int>{} << 0;
  QTest::newRow("no such sheet") << 10 << QList<int>{0, 100} << QList<int>{} << -1 << QList<int>{}
                                 << 0;
}

void TestWriteBack::writesMarksOfTheSheetInAscendingOrder() {
  QFETCH(int, sheet);
  QFETCH(QList<int>, marked);
  QFETCH(QList<int>, refused);
  QFETCH(int, stoppedAt);
  QFETCH(QList<int>, written);
  QFETCH(int, requests);

  MarkedEdits edits(marked);
  // The faults have to be in place before WriteBack runs, since the drive answers during that
  // call.
  for (const int number : refused) {
    edits.rig.drive.Faults().refuseWrites.insert(static_cast<std::uint16_t>(number));
  }

  const std::optional<std::uint16_t> stopped =
      WriteBack(edits.rig.link, edits.rig.store, static_cast<std::uint16_t>(sheet),
                edits.enteredNow)
          .refused;

  // -1 lies outside the range of std::uint16_t, so an empty result can't be confused with a
  // refusal of Pn000.
  QCOMPARE(stopped.has_value() ? int(*stopped) : -1, stoppedAt);
  // WriteRequests counts refused writes as well and AcceptedWrites does not. In the row "second
  // refused" they are 2 and 1.
  QCOMPARE(int(edits.rig.drive.WriteRequests()), requests);
  QCOMPARE(int(edits.rig.drive.AcceptedWrites()), int(written.size()));
  for (const int number : marked) {
    const bool wasWritten = written.contains(number);
    QCOMPARE(edits.Written(number), wasWritten);
    // The refused parameter, those after it and those on other sheets all keep their mark, which
    // is what lets a later run pick them up.
    QCOMPARE(edits.Mark(number), wasWritten ? 0 : 1);
    // The store shows the edited value whether or not the drive took it.
    QCOMPARE(edits.rig.store.Text(static_cast<std::uint16_t>(number)), edits.edited[number]);
  }
}

void TestWriteBack::nextWriteBackRetriesFromTheRefusedMark() {
  MarkedEdits edits({100, 103, 110});
  edits.rig.drive.Faults().refuseWrites.insert(103);
  QCOMPARE(WriteBack(edits.rig.link, edits.rig.store, 1, edits.enteredNow).refused,
           std::optional<std::uint16_t>(103));

  // Still refused: the same mark stops it again, without sending Pn100 a second time. The
  // entries left are written from the value seen: the drive still holds it.
  QCOMPARE(WriteBack(edits.rig.link, edits.rig.store, 1, {}).refused,
           std::optional<std::uint16_t>(103));
  // Two requests from the first run (Pn100, then Pn103 refused) and one from the second (Pn103
  // again).
  QCOMPARE(edits.rig.drive.WriteRequests(), std::size_t{3});

  edits.rig.drive.Faults().refuseWrites.clear();
  QCOMPARE(WriteBack(edits.rig.link, edits.rig.store, 1, {}).refused, std::nullopt);
  // The third run adds Pn103 and Pn110 to the three requests so far. Pn100 lost its mark in the
  // first run and is not sent again.
  QCOMPARE(edits.rig.drive.WriteRequests(), std::size_t{5});
  for (const int number : {100, 103, 110}) {
    QVERIFY(edits.Written(number));
    QCOMPARE(edits.Mark(number), 0);
  }
}

// The link sends nothing for "None" and reports it written, so the mark goes and the run goes on.
void TestWriteBack::missingValueIsSkippedAndItsMarkCleared() {
  MarkedEdits edits({100, 103});
  // Replaces the entry made by MarkedEdits, so edited[100] no longer matches the store. That is
  // why Pn100 is checked against driveText below and not with Written().
  edits.rig.store.StoreEnteredText(100, std::string(kMissingValue));
  const std::string driveText = edits.rig.drive.ValueText(100);

  QCOMPARE(WriteBack(edits.rig.link, edits.rig.store, 1, {100, 103}).refused, std::nullopt);

  // The single request is the one for Pn103.
  QCOMPARE(edits.rig.drive.WriteRequests(), std::size_t{1});
  QCOMPARE(edits.rig.drive.ValueText(100), driveText);
  QCOMPARE(edits.Mark(100), 0);
  QVERIFY(edits.Written(103));
  QCOMPARE(edits.Mark(103), 0);
}

// An edit that passes the check and is stored goes out with the next write-back of its sheet.
void TestWriteBack::acceptedEditReachesTheDrive_data() {
  // The drive's text is four hex digits. 29 is 001D; -3600 is stored as 65536 - 3600 = 61936,
  // which is F1F0; 46-1 puts 46 (2E) above a last digit of 1, giving 02E1.
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("driveText");
  QTest::newRow("Pn001 29") << 1 << "29"
                            << "001D";
  QTest::newRow("Pn908 -3600") << 908 << "-3600"
                               << "F1F0";
  QTest::newRow("Pn525 46-1") << 525 << "46-1"
                              << "02E1";
}

void TestWriteBack::acceptedEditReachesTheDrive() {
  QFETCH(int, number);
  QFETCH(QString, entry);
  QFETCH(QString, driveText);

  test::SimLinkRig rig;
  const auto n = static_cast<std::uint16_t>(number);
  rig.store.StoreDriveText(n, rig.drive.ValueText(n));

  // The rule is dereferenced unchecked, so each row must name a parameter that FindRule knows.
  const EditVerdict verdict = CheckEdit(*FindRule(n), entry.toStdString(), rig.store);
  QCOMPARE(verdict.kind, EditVerdict::Accepted);
  // What gets stored is the text the verdict carries, not the entry as typed: "29" has to reach
  // the drive as 001D.
  rig.store.StoreEnteredText(n, verdict.valueText);
  // The sheet is the hundreds part of the number: 1 gives sheet 0, 525 sheet 5 and 908 sheet 9.
  QCOMPARE(WriteBack(rig.link, rig.store, static_cast<std::uint16_t>(number / 100), {n}).refused,
           std::nullopt);

  QCOMPARE(QString::fromStdString(rig.drive.ValueText(n)), driveText);
  QCOMPARE(rig.store.PendingWriteMark(n), std::uint8_t{0});
}

}  // namespace qalt

// No application object is created, so code reached from these tests can't rely on one or on an
// event loop.
QTEST_APPLESS_MAIN(qalt::TestWriteBack)
#include "tst_write_back.moc"
