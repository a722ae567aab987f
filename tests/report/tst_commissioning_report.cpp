// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "report/commissioning_report.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

using namespace qalt;

namespace {

// Every slot of every sheet holds 0001, as the drive reported it, with Pn000 naming the model.
ValueStore DriveValues(const std::string& pn000) {
  ValueStore store{CatalogueValueSets()};
  for (int sheet = 0; sheet < kSheetCount; ++sheet) {
    for (std::size_t i = 0; i < store.SheetTexts(sheet).size(); ++i) {
      // The number is the sheet times 100 plus the slot, so slot 4 of sheet 3 is Pn304.
      store.StoreDriveText(static_cast<std::uint16_t>(sheet * 100 + i), "0001");
    }
  }
  // Stored after the loop, which has just put 0001 into Pn000 as well.
  store.StoreDriveText(0, pn000);
  return store;
}

// The origin is left at its default, so a test about a file must set it before making the report.
// Port and date are fixed, which keeps the reports independent of the machine and the clock.
ReportIdentity DriveIdentityOf(std::uint16_t model) {
  ReportIdentity identity;
  identity.port = "/dev/ttyUSB0";
  identity.date = "2026-12-18T08:00:00.000+00:00";
  identity.model = model;
  return identity;
}

// Finds the row by its printed name, so the caller need not know its sheet. The reference points
// into the report, which must outlive it. A parameter that is on no sheet throws, so a test cannot
// go on with a wrong row.
const ReportRow& RowOf(const CommissioningReport& report, std::uint16_t number) {
  const std::string name = ParameterName(number);
  for (const ReportSheet& sheet : report.sheets) {
    for (const ReportRow& row : sheet.rows) {
      if (row.number == name) return row;
    }
  }
  throw std::out_of_range(name + " is in no sheet of the report");
}

// Builds a record with a fixed time that has milliseconds, which the changes test needs to show
// that the report drops them. An empty before stands for a value that was not known.
WriteRecord Write(std::uint16_t parameter, std::string before, std::string after, bool accepted) {
  WriteRecord record;
  record.time = "2026-12-18T07:59:00.123+00:00";
  record.parameter = parameter;
  record.before = std::move(before);
  record.after = std::move(after);
  record.accepted = accepted;
  record.cause = kCauseEdit;
  return record;
}

}  // namespace

// Checks the report as data, without a window or a drive: each test fills a ValueStore through the
// call that matches where a value came from (drive, entry or file), makes a report from it and
// compares rows, marks and texts. The source of a value matters as much as its text, since the
// same 07D0 is confirmed or not depending on how it was stored. Most tests start from DriveValues,
// where everything is confirmed, and then change only the values they are about.
class TestCommissioningReport : public QObject {
  Q_OBJECT

 private slots:
  void holdsEverySheetOfTheModelWithAllItsRows_data();
  void holdsEverySheetOfTheModelWithAllItsRows();
  void rowsShowWhatTheSheetShows_data();
  void rowsShowWhatTheSheetShows();
  void valuesTheDriveDidNotConfirmAreMarked();
  void anotherConnectionLeavesNoValueConfirmed();
  void fileValuesAreTheFilesAndMarkedAsSuch();
  void valuesOutsideTheLimitsOfPn904AreMarkedAndListed_data();
  void valuesOutsideTheLimitsOfPn904AreMarkedAndListed();
  void changesAreTheAcceptedWritesAsTheSheetShowsThem();
  void chineseReportHasChineseTextsAndDescriptions();
};

void TestCommissioningReport::holdsEverySheetOfTheModelWithAllItsRows_data() {
  QTest::addColumn<QString>("pn000");
  QTest::addColumn<QStringList>("captions");
  QTest::newRow("model 1") << "0050"
                           << QStringList{"Pn0xx", "Pn1xx", "Pn2xx", "Pn3xx", "Pn4xx", "Pn5xx"};
  QTest::newRow("model 3 has Pn7xx")
      << "0071" << QStringList{"Pn0xx", "Pn1xx", "Pn2xx", "Pn3xx", "Pn4xx", "Pn5xx", "Pn7xx"};
  QTest::newRow("model 5 has Pn6xx and Pn8xx")
      << "0161"
      << QStringList{"Pn0xx", "Pn1xx", "Pn2xx", "Pn3xx", "Pn4xx", "Pn5xx", "Pn6xx", "Pn8xx"};
}

void TestCommissioningReport::holdsEverySheetOfTheModelWithAllItsRows() {
  QFETCH(QString, pn000);
  QFETCH(QStringList, captions);
  const ValueStore store = DriveValues(pn000.toStdString());
  // The result is dereferenced directly, so each Pn000 in the data rows has to name a known model.
  const std::uint16_t model = *KnownDriveModel(pn000.toStdString());
  const CommissioningReport report =
      MakeCommissioningReport(DriveIdentityOf(model), store, {}, 0, "");
  QStringList reported;
  for (const ReportSheet& sheet : report.sheets) {
    reported << QString::fromStdString(sheet.caption);
    // The third character of the caption is the sheet's digit: Pn7xx gives 7. The sheet's place in
    // the report would not do, because model 3 has Pn7xx right after Pn5xx.
    const int index = sheet.caption[2] - '0';
    const auto rows = SheetRows(index);
    // A differing count ends the test here, before the loop could index past the shorter list.
    QCOMPARE(sheet.rows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      QCOMPARE(sheet.rows[i].number, ParameterName(rows[i].number));
    }
  }
  QCOMPARE(reported, captions);
  QVERIFY(!report.HasUnconfirmedValues());
  QCOMPARE(report.identity.port, std::string("/dev/ttyUSB0"));
  // The model text is the last three digits of Pn000 joined by dashes: 0071 gives 0-7-1.
  QCOMPARE(QString::fromStdString(report.identity.modelText),
           pn000.mid(1, 1) + "-" + pn000.mid(2, 1) + "-" + pn000.mid(3, 1));
}

void TestCommissioningReport::rowsShowWhatTheSheetShows_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("shown");  // description, value, unit, min, max
  // A digit group drops the first digit and separates the others, so 0171 is shown as 1-7-1, and
  // its limits take the same form.
  QTest::newRow("digit group") << 0 << "0171"
                               << QStringList{"Servo function selection", "1-7-1", "---", "0-0-0",
                                              "1-7-1"};
  // FFFB is 65531 unsigned; read as signed it is 65531 - 65536 = -5. The empty description and
  // unit are not compared.
  QTest::newRow("signed, limits from Pn904 = 3000")
      << 304 << "FFFB" << QStringList{"", "-5", "", "-3000", "3000"};
  // Read as signed, FFFF would be -1. The value also lies far above its maximum of 100, and the
  // row must still show it unchanged.
  QTest::newRow("unsigned") << 2 << "FFFF"
                            << QStringList{"Duty of regeneration", "65535", "%", "0", "100"};
}

void TestCommissioningReport::rowsShowWhatTheSheetShows() {
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(QStringList, shown);
  ValueStore store = DriveValues("0171");
  store.StoreDriveText(904, "0BB8");
  // The row's limits are set here in the store's RuntimeLimits, with the same 3000 that 0BB8
  // stands for in Pn904. The signed row expects them as -3000 and 3000.
  store.RuntimeLimits.ApplyMaxSpeed(3, 3000);
  store.StoreDriveText(static_cast<std::uint16_t>(number), text.toStdString());
  const CommissioningReport report = MakeCommissioningReport(DriveIdentityOf(6), store, {}, 0, "");
  const ReportRow& row = RowOf(report, static_cast<std::uint16_t>(number));
  // An empty expected text means the column is not checked for this row, not that it must be
  // empty.
  if (!shown[0].isEmpty()) QCOMPARE(QString::fromStdString(row.description), shown[0]);
  QCOMPARE(QString::fromStdString(row.value), shown[1]);
  if (!shown[2].isEmpty()) QCOMPARE(QString::fromStdString(row.unit), shown[2]);
  QCOMPARE(QString::fromStdString(row.min), shown[3]);
  QCOMPARE(QString::fromStdString(row.max), shown[4]);
}

// Puts one value of each doubtful kind beside untouched ones, so that the marks are shown to be
// per row and not for the whole report.
void TestCommissioningReport::valuesTheDriveDidNotConfirmAreMarked() {
  ValueStore store = DriveValues("0050");
  store.StoreEnteredText(100, "07D0");  // typed, not yet accepted
  store.StoreFileText(101, "0010");     // from a file, never written
  store.StoreDriveText(102, "0G12");    // a garbled reply
  const CommissioningReport report = MakeCommissioningReport(DriveIdentityOf(1), store, {}, 0, "");
  QVERIFY(report.HasUnconfirmedValues());
  QCOMPARE(RowOf(report, 100).source, ReportValueSource::Unconfirmed);
  QCOMPARE(RowOf(report, 100).value, std::string("2000"));
  QCOMPARE(RowOf(report, 101).source, ReportValueSource::Unconfirmed);
  QCOMPARE(RowOf(report, 102).source, ReportValueSource::Unconfirmed);
  // G is no hex digit, so there is no number to show and the row keeps the raw text. The mark is
  // needed even though the text came through StoreDriveText.
  QCOMPARE(RowOf(report, 102).value, std::string("0G12"));
  // Pn103 still holds the 0001 from DriveValues, and its neighbours' marks must not spread to it.
  QCOMPARE(RowOf(report, 103).source, ReportValueSource::Drive);
  // A store that has only Pn000 tells a value that was never read (Unknown) from one that is held
  // but not confirmed (Unconfirmed).
  ValueStore unread{CatalogueValueSets()};
  unread.StoreDriveText(0, "0050");
  const CommissioningReport empty = MakeCommissioningReport(DriveIdentityOf(1), unread, {}, 0, "");
  QCOMPARE(RowOf(empty, 100).source, ReportValueSource::Unknown);
  QCOMPARE(RowOf(empty, 0).source, ReportValueSource::Drive);
}

void TestCommissioningReport::anotherConnectionLeavesNoValueConfirmed() {
  ValueStore store = DriveValues("0160");
  // The texts stay in the store, but they were reported on the connection before, so they no
  // longer count as confirmed on the new one. Pn000 loses its mark of confirmation too.
  store.BeginConnection(store.Connection() + 1);
  const CommissioningReport report = MakeCommissioningReport(DriveIdentityOf(5), store, {}, 0, "");
  for (const ReportSheet& sheet : report.sheets) {
    for (const ReportRow& row : sheet.rows) {
      // The Pn8xx rows show their ordinal, not a value of the drive.
      const ReportValueSource expected =
          sheet.caption == "Pn8xx" ? ReportValueSource::Drive : ReportValueSource::Unconfirmed;
      QCOMPARE(row.source, expected);
    }
  }
}

// The same StoreFileText call makes a row unconfirmed in a drive's report. Here the origin is
// File, so the file's values are what the report is about and nothing counts as unconfirmed.
void TestCommissioningReport::fileValuesAreTheFilesAndMarkedAsSuch() {
  ValueStore store{CatalogueValueSets()};
  store.StoreFileText(0, "0071");
  store.StoreFileText(100, "07D0");
  ReportIdentity identity = DriveIdentityOf(3);
  identity.origin = ReportOrigin::File;
  identity.file = "drive.qalt";
  const CommissioningReport report = MakeCommissioningReport(identity, store, {}, 0, "");
  QVERIFY(!report.HasUnconfirmedValues());
  QCOMPARE(RowOf(report, 100).value, std::string("2000"));
  QVERIFY(!report.texts.fileOrigin.empty());
}

void TestCommissioningReport::valuesOutsideTheLimitsOfPn904AreMarkedAndListed_data() {
  QTest::addColumn<QString>("pn000");
  QTest::addColumn<bool>("fromFile");
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("pn904");
  QTest::addColumn<QList<int>>("marked");
  QTest::addColumn<QString>("line");
  // Pn311 holds 3000, Pn407 -3000 and Pn708 2500; every other value 1.
  QTest::newRow("drive, Pn904 lowered below three")
      << "0071" << false << 0 << "07D0" << QList<int>{311, 407, 708}
      << "\u2020 With Pn904 2000, these values lie outside the limits it sets: Pn311 3000 (Max "
         "2000), Pn407 -3000 (Min -2000), Pn708 2500 (Max 2000). A new Pn904 changes no other "
         "value, so these kept what they held before; enter them again within the limits.";
  // With the limit at 2500, Pn708 holds exactly 2500 and is not marked: a value equal to its limit
  // is within it.
  QTest::newRow("file, in Chinese")
      << "0071" << true << 1 << "09C4" << QList<int>{311, 407}
      << "\u2020 Pn904 為 2500 時，下列數值超出其所設定的範圍：Pn311 3000（上限 2500）、Pn407 "
         "-3000（下限 -2500）。新的 Pn904 不會變更其他數值，因此這些數值維持原值；請在範圍內重新"
         "輸入。";
  // Pn708 is on no sheet of model 1: the report neither shows nor lists it.
  QTest::newRow("model without Pn7xx")
      << "0050" << false << 0 << "07D0" << QList<int>{311, 407}
      << "\u2020 With Pn904 2000, these values lie outside the limits it sets: Pn311 3000 (Max "
         "2000), Pn407 -3000 (Min -2000). A new Pn904 changes no other value, so these kept "
         "what they held before; enter them again within the limits.";
  // Pn311 and Pn407 sit exactly on 3000 and -3000, so nothing is marked and the line stays empty.
  QTest::newRow("within the limits") << "0071" << false << 0 << "0BB8" << QList<int>{} << "";
}

void TestCommissioningReport::valuesOutsideTheLimitsOfPn904AreMarkedAndListed() {
  QFETCH(QString, pn000);
  QFETCH(bool, fromFile);
  QFETCH(int, language);
  QFETCH(QString, pn904);
  QFETCH(QList<int>, marked);
  QFETCH(QString, line);
  ValueStore store = DriveValues(pn000.toStdString());
  // Stores by the source the data row asks for, so that drive and file values go through the same
  // checks.
  const auto put = [&](std::uint16_t number, const char* text) {
    fromFile ? store.StoreFileText(number, text) : store.StoreDriveText(number, text);
  };
  put(904, pn904.toLatin1().constData());
  put(311, "0BB8");
  // F448 is 62536 unsigned, and 62536 - 65536 = -3000, which tests the lower limit.
  put(407, "F448");
  // Stored for every model, including model 1, which has no sheet for it. That is how the test
  // shows that a value off the sheets is not listed.
  put(708, "09C4");
  ReportIdentity identity = DriveIdentityOf(*KnownDriveModel(pn000.toStdString()));
  // Only the origin changes. The other values still come from DriveValues, and 1 is within the
  // limits in every row.
  if (fromFile) identity.origin = ReportOrigin::File;
  const CommissioningReport report = MakeCommissioningReport(identity, store, {}, language, "");
  QList<int> found;
  for (const ReportSheet& sheet : report.sheets) {
    for (const ReportRow& row : sheet.rows) {
      // The name without its Pn is the number: Pn311 gives 311. Rows are gathered in the report's
      // order, and the comparison depends on order, so the expected numbers must be listed in
      // sheet order.
      if (row.outsideSpeedLimits) found << std::stoi(row.number.substr(2));
    }
  }
  QCOMPARE(found, marked);
  QCOMPARE(QString::fromStdString(report.outsideSpeedLimits), line);
}

void TestCommissioningReport::changesAreTheAcceptedWritesAsTheSheetShowsThem() {
  // The three cases are a signed value with a known value before, a write whose value before is
  // not known, and a refused write, which must not appear among the changes.
  const std::vector<WriteRecord> writes = {
      Write(304, "0BB8", "FFFB", true),
      Write(100, "", "07D0", true),
      Write(101, "0010", "0020", false),
  };
  // The store holds 0001 for Pn100 and Pn304, so the values expected below can only come from the
  // write records.
  const CommissioningReport report =
      MakeCommissioningReport(DriveIdentityOf(1), DriveValues("0050"), writes, 0, "checked");
  QCOMPARE(report.changes.size(), std::size_t(2));
  QCOMPARE(report.changes[0].number, std::string("Pn304"));
  QCOMPARE(report.changes[0].before, std::string("3000"));
  QCOMPARE(report.changes[0].after, std::string("-5"));
  // The milliseconds are dropped and a space replaces the T, while the offset stays.
  QCOMPARE(report.changes[0].time, std::string("2026-12-18 07:59:00+00:00"));
  QCOMPARE(report.changes[1].before, std::string());  // not known
  QCOMPARE(report.changes[1].after, std::string("2000"));
  QCOMPARE(report.changes[1].description, std::string(FindRow(100)->english));
  QCOMPARE(report.note, std::string("checked"));
}

void TestCommissioningReport::chineseReportHasChineseTextsAndDescriptions() {
  // Language 1 selects Chinese and 0 English, for the fixed texts and the row descriptions alike.
  const CommissioningReport report =
      MakeCommissioningReport(DriveIdentityOf(1), DriveValues("0050"), {}, 1, "");
  QCOMPARE(report.texts.sheetHeaders.front(), std::string("編號"));
  QCOMPARE(RowOf(report, 2).description, std::string("回升放電週期"));
  QCOMPARE(report.texts.title, ReportTextsFor(1).title);
  // Without this, the comparison before it would also pass if both languages had the same title.
  QVERIFY(report.texts.title != ReportTextsFor(0).title);
}

QTEST_APPLESS_MAIN(TestCommissioningReport)
#include "tst_commissioning_report.moc"
