// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "catalogue/drive_model.h"
#include "editing/sheet_refresh.h"
#include "support/sim_link_rig.h"
#include "values/conversion_error.h"
#include "values/value_text.h"

namespace qalt {

namespace {

// Refreshes the sheet and says whether it stopped at the drive's garbled text "12G4".
bool RefreshStopsAtTheGarbledText(test::SimLinkRig& rig, int sheet) {
  // Only ConversionError is caught. Any other exception, such as DriveNotRespondingError, leaves
  // this function and is not counted as a stop at the garbled text.
  try {
    RefreshParameterSheet(rig.link, rig.store, static_cast<std::uint16_t>(sheet));
  } catch (const ConversionError& error) {
    // The whole message is compared, so a conversion error about some other text gives false, as a
    // completed refresh does.
    return QString(error.what()) == "'12G4' is not a valid integer value";
  }
  return false;
}

}  // namespace

// Each test builds its own SimLinkRig, whose simulated drive, link and store start fresh. A
// refresh reads Pn904 first and then the slots of the sheet in order, so the number of read
// requests shows how far it came, and the store's texts show what was kept.
class TestSheetRefresh : public QObject {
  Q_OBJECT

 private slots:
  void readsTheWholeSheetAfterPn904_data();
  void readsTheWholeSheetAfterPn904();
  void sheet8ReadsOnlyPn904();
  void digitsAndSignedValuesFollowTheNewTexts();
  void speedLimitsFollowPn904AtTheRefresh();
  void badPn904StopsOnlyTheSheetsWithSpeedLimits_data();
  void badPn904StopsOnlyTheSheetsWithSpeedLimits();
  void missingPn904LeavesTheLimitsAlone();
  void missingSignedParameterDoesNotStopTheRefresh();
  void garbledReplyStopsTheRefreshWhereASignedReadingFails_data();
  void garbledReplyStopsTheRefreshWhereASignedReadingFails();
  void silentDriveEndsTheRefreshKeepingWhatWasRead();
  void tabOfTheDriveModelReadsItsSheet();
  void identifyDriveModelReadsPn000();
};

// The count is one read for Pn904 plus one for each slot: sheet 3 has 42 slots, Pn300 to Pn341,
// which makes 43.
void TestSheetRefresh::readsTheWholeSheetAfterPn904_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("reads");
  QTest::newRow("Pn0xx") << 0 << 5;
  QTest::newRow("Pn1xx") << 1 << 22;
  QTest::newRow("Pn3xx, unshown slots included") << 3 << 43;
  QTest::newRow("Pn7xx") << 7 << 51;
  QTest::newRow("Pn9xx reads Pn904 twice") << 9 << 90;
  // Pn904 is read even when there is no sheet to follow it.
  QTest::newRow("no sheet") << int(kNoSheet) << 1;
}

void TestSheetRefresh::readsTheWholeSheetAfterPn904() {
  QFETCH(int, sheet);
  QFETCH(int, reads);
  test::SimLinkRig rig;
  RefreshParameterSheet(rig.link, rig.store, static_cast<std::uint16_t>(sheet));
  QCOMPARE(int(rig.drive.ReadRequests()), reads);
  QCOMPARE(rig.store.Text(904), std::string("0BB8"));
  // Keeps kNoSheet from indexing the slot counts, and leaves out sheet 8, which has no slots to
  // read. For sheet 3 the last slot is 300 + 42 - 1 = 341.
  if (sheet <= 9 && sheet != 8) {
    const int last = sheet * 100 + kSheetSlotCount[sheet] - 1;
    QCOMPARE(rig.store.Text(static_cast<std::uint16_t>(last)),
             rig.drive.ValueText(static_cast<std::uint16_t>(last)));
  }
}

void TestSheetRefresh::sheet8ReadsOnlyPn904() {
  test::SimLinkRig rig;
  // Any read of Pn800 would replace this text.
  rig.store.StoreFileText(800, "kept");
  RefreshParameterSheet(rig.link, rig.store, 8);
  QCOMPARE(rig.drive.ReadRequests(), std::size_t{1});
  QCOMPARE(rig.store.Text(800), std::string("kept"));
}

void TestSheetRefresh::digitsAndSignedValuesFollowTheNewTexts() {
  test::SimLinkRig rig;
  rig.drive.SetValueText(0, "0171");
  rig.drive.SetValueText(304, "FC18");
  RefreshParameterSheet(rig.link, rig.store, 0);
  RefreshParameterSheet(rig.link, rig.store, 3);
  // The extra parentheses keep the commas between the braces from splitting the macro's arguments.
  QCOMPARE(*rig.store.DigitGroup(0), (DigitGroupTexts{"0", "1", "7", "1"}));
  QCOMPARE(rig.store.SignedValue(304), std::optional<std::int16_t>(-1000));
}

// The limits come from the Pn904 that the refresh itself read, and only from that.
void TestSheetRefresh::speedLimitsFollowPn904AtTheRefresh() {
  test::SimLinkRig rig;
  RefreshParameterSheet(rig.link, rig.store, 3);
  QCOMPARE(RuntimeLimitValue(rig.store.RuntimeLimits, 304, LimitBound::Min), -3000);
  QCOMPARE(RuntimeLimitValue(rig.store.RuntimeLimits, 311, LimitBound::Max), 3000);

  // 07D0 is 2000. Refreshing sheet 4 moves the limit of Pn406 alone; Pn304 stays at -3000 until
  // its own sheet is refreshed.
  rig.drive.SetValueText(904, "07D0");
  RefreshParameterSheet(rig.link, rig.store, 4);
  QCOMPARE(RuntimeLimitValue(rig.store.RuntimeLimits, 406, LimitBound::Max), 2000);
  QCOMPARE(RuntimeLimitValue(rig.store.RuntimeLimits, 304, LimitBound::Min), -3000);

  RefreshParameterSheet(rig.link, rig.store, 3);
  QCOMPARE(RuntimeLimitValue(rig.store.RuntimeLimits, 304, LimitBound::Min), -2000);
  // Pn403 is on sheet 4, yet its lower limit did not follow Pn904 down to 2000.
  QCOMPARE(RuntimeLimitValue(rig.store.RuntimeLimits, 403, LimitBound::Min), -3000);
}

void TestSheetRefresh::badPn904StopsOnlyTheSheetsWithSpeedLimits_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<bool>("fails");
  for (const int sheet : {0, 1, 2, 5, 6, 8, 9}) QTest::addRow("Pn%dxx", sheet) << sheet << false;
  // These sheets turn Pn904 into speed limits, so they need it to be a number. The others merely
  // store its text.
  for (const int sheet : {3, 4, 7}) QTest::addRow("Pn%dxx", sheet) << sheet << true;
}

void TestSheetRefresh::badPn904StopsOnlyTheSheetsWithSpeedLimits() {
  QFETCH(int, sheet);
  QFETCH(bool, fails);
  test::SimLinkRig rig;
  rig.drive.SetValueText(904, "12G4");
  const int firstSlot = sheet * 100 + (sheet == 9 ? 1 : 0);
  rig.store.StoreFileText(static_cast<std::uint16_t>(firstSlot), "kept");

  const bool failed = RefreshStopsAtTheGarbledText(rig, sheet);

  QCOMPARE(failed, fails);
  // Pn904 is decoded before any slot of the sheet is read, so a failed refresh leaves the first
  // slot as it was. Sheet 8 keeps it because it reads no slots.
  QCOMPARE(rig.store.Text(static_cast<std::uint16_t>(firstSlot)) == "kept", fails || sheet == 8);
  // Pn904 alone, asked for again on each request a read may send.
  if (fails) {
    QCOMPARE(rig.drive.ReadRequests(), std::size_t(1 + rig.link.Timeouts().readResends));
  }
}

void TestSheetRefresh::missingPn904LeavesTheLimitsAlone() {
  test::SimLinkRig rig;
  // Sets the limits from a good Pn904 first, so that there is something for the second refresh to
  // leave alone.
  RefreshParameterSheet(rig.link, rig.store, 3);
  rig.drive.Faults().missing.insert(904);
  RefreshParameterSheet(rig.link, rig.store, 3);
  QCOMPARE(rig.store.Text(904), std::string("None"));
  QCOMPARE(RuntimeLimitValue(rig.store.RuntimeLimits, 304, LimitBound::Max), 3000);
  // Pn341 is the last slot of the sheet, so the refresh went on to its end.
  QCOMPARE(rig.store.Text(341), rig.drive.ValueText(341));
}

void TestSheetRefresh::missingSignedParameterDoesNotStopTheRefresh() {
  test::SimLinkRig rig;
  // Pn304 is signed, so its missing value must be passed over rather than decoded as a number.
  rig.drive.Faults().missing.insert(304);
  RefreshParameterSheet(rig.link, rig.store, 3);
  QCOMPARE(rig.store.Text(304), std::string("None"));
  QCOMPARE(rig.store.Text(341), rig.drive.ValueText(341));
}

void TestSheetRefresh::garbledReplyStopsTheRefreshWhereASignedReadingFails_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("garbled");
  QTest::addColumn<bool>("stops");
  QTest::newRow("Pn305 on Pn3xx, signed") << 3 << 305 << true;
  QTest::newRow("Pn502 on Pn5xx, signed") << 5 << 502 << true;
  QTest::newRow("Pn908 on Pn9xx, signed") << 9 << 908 << true;
  QTest::newRow("Pn303 on Pn3xx, unsigned") << 3 << 303 << false;
  QTest::newRow("Pn105 on Pn1xx, which decodes nothing") << 1 << 105 << false;
  QTest::newRow("Pn000 on Pn0xx, digit-coded") << 0 << 0 << false;
}

// A signed parameter whose reply is no number ends the refresh with ConversionError right after
// its own text is stored, marked as the drive's: the slots after it keep their old texts, and
// its signed number its last value.
void TestSheetRefresh::garbledReplyStopsTheRefreshWhereASignedReadingFails() {
  QFETCH(int, sheet);
  QFETCH(int, garbled);
  QFETCH(bool, stops);
  test::SimLinkRig rig;
  const auto n = static_cast<std::uint16_t>(garbled);
  const auto next = static_cast<std::uint16_t>(garbled + 1);
  // 0064 gives a signed parameter the number 100, which must outlast the garbled text stored over
  // it.
  rig.store.StoreFileText(n, "0064");
  rig.store.StoreFileText(next, "0001");
  rig.drive.SetValueText(n, "12G4");

  const bool failed = RefreshStopsAtTheGarbledText(rig, sheet);

  QCOMPARE(failed, stops);
  QCOMPARE(rig.store.Text(n), std::string("12G4"));
  QCOMPARE(rig.store.FromDriveMark(n), std::uint8_t{1});
  // Unsigned and digit-coded parameters have no signed number, so the check does not apply to
  // them.
  if (const auto entry = rig.store.SignedValue(n)) QCOMPARE(*entry, std::int16_t{100});
  // Pn904, the slots up to the garbled one, and that one again on each request a read may send.
  const int resends = rig.link.Timeouts().readResends;
  // For Pn305 that is 1 for Pn904, 6 for Pn300 to Pn305, and the resends. A refresh that does not
  // stop reads all slots of the sheet, with the resends on top.
  const int reads = stops ? 1 + garbled % 100 + 1 + resends : 1 + kSheetSlotCount[sheet] + resends;
  QCOMPARE(int(rig.drive.ReadRequests()), reads);
  QCOMPARE(rig.store.Text(next), stops ? std::string("0001") : rig.drive.ValueText(next));
}

// The slots read before the drive fell silent keep their new texts; later ones their old.
void TestSheetRefresh::silentDriveEndsTheRefreshKeepingWhatWasRead() {
  test::SimLinkRig rig;
  rig.drive.SetValueText(100, "0123");
  // Pn103 would be the fifth request, the first one the drive leaves unanswered.
  rig.store.StoreFileText(103, "old");
  rig.drive.Faults().silentAfter = 4;  // Pn904, Pn100, Pn101, Pn102
  QVERIFY_THROWS_EXCEPTION(DriveNotRespondingError, RefreshParameterSheet(rig.link, rig.store, 1));
  QCOMPARE(rig.store.Text(100), std::string("0123"));
  QCOMPARE(rig.store.Text(103), std::string("old"));
  // The mark has to be cleared on the way out through the exception as well as after a normal end.
  QCOMPARE(rig.state.ReadInProgress, std::uint8_t{0});

  // Zero switches the fault off, and the same link and store must then complete a full refresh.
  rig.drive.Faults().silentAfter = 0;
  RefreshParameterSheet(rig.link, rig.store, 1);
  QCOMPARE(rig.store.Text(103), rig.drive.ValueText(103));
}

// The read of a chosen tab goes to the sheet the drive model shows there.
void TestSheetRefresh::tabOfTheDriveModelReadsItsSheet() {
  test::SimLinkRig rig;
  RefreshParameterSheet(rig.link, rig.store, SheetOfTab(3, 6));  // tab 6 of model 3 is sheet 7
  // One read for Pn904 and 50 for Pn700 to Pn749, the same count as sheet 7 has in the table
  // above.
  QCOMPARE(rig.drive.ReadRequests(), std::size_t{51});
  QCOMPARE(rig.store.Text(749), rig.drive.ValueText(749));
}

void TestSheetRefresh::identifyDriveModelReadsPn000() {
  test::SimLinkRig rig;
  rig.drive.SetValueText(0, "0160");
  QCOMPARE(int(IdentifyDriveModel(rig.link, rig.store)), 5);
  QCOMPARE(rig.store.Text(0), std::string("0160"));
  QCOMPARE(*rig.store.DigitGroup(0), (DigitGroupTexts{"0", "1", "6", "0"}));
  // A single request shows that identifying the model does not read Pn904 first, as a refresh
  // does.
  QCOMPARE(rig.drive.ReadRequests(), std::size_t{1});
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestSheetRefresh)
#include "tst_sheet_refresh.moc"
