// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "values/conversion_error.h"

namespace qalt {

// Checks how the text of Pn000 picks a drive model, which sheets that model shows as tabs, and
// which sheet lies behind a tab index. Three of the tests compare against expectations written out
// by hand. The fourth walks kDriveModels and checks that SheetsOfModel, SheetOfTab,
// DriveModelFromPn000 and KnownDriveModel agree with each of its rows. Texts pass through a
// ValueStore first, because DriveModelFromPn000 wants the digit groups as well as the raw text.
class TestDriveModel : public QObject {
  Q_OBJECT

 private slots:
  void modelFromPn000_data();
  void modelFromPn000();
  void undefinedModels_data();
  void undefinedModels();
  void sheetBehindEachTab_data();
  void sheetBehindEachTab();
  void modelTableRoundTrips_data();
  void modelTableRoundTrips();
};

namespace {

// Lets a store built with the catalogue's value sets split the text as parameter 0. The groups are
// returned by value, so they outlive the local store.
DigitGroupTexts DigitsOf(const QString& text) {
  ValueStore store{CatalogueValueSets()};
  store.StoreDriveText(0, text.toStdString());
  return *store.DigitGroup(0);
}

}  // namespace

void TestDriveModel::modelFromPn000_data() {
  QTest::addColumn<QString>("pn000");
  QTest::addColumn<int>("model");
  QTest::addColumn<QList<int>>("sheets");
  // The second and third characters decide the model: 0160 has 1 and 6 there and gives model 5. A
  // third character of 6 adds sheet 6, a 7 adds sheet 7, and a second character of 1 adds sheet 8.
  QTest::newRow("0000") << "0000" << 1 << QList<int>{0, 1, 2, 3, 4, 5};
  QTest::newRow("0051") << "0051" << 1 << QList<int>{0, 1, 2, 3, 4, 5};
  QTest::newRow("0061") << "0061" << 2 << QList<int>{0, 1, 2, 3, 4, 5, 6};
  QTest::newRow("0071") << "0071" << 3 << QList<int>{0, 1, 2, 3, 4, 5, 7};
  QTest::newRow("0150") << "0150" << 4 << QList<int>{0, 1, 2, 3, 4, 5, 8};
  QTest::newRow("0160") << "0160" << 5 << QList<int>{0, 1, 2, 3, 4, 5, 6, 8};
  QTest::newRow("0171") << "0171" << 6 << QList<int>{0, 1, 2, 3, 4, 5, 7, 8};
}

void TestDriveModel::modelFromPn000() {
  QFETCH(QString, pn000);
  QFETCH(int, model);
  QFETCH(QList<int>, sheets);
  const auto code = DriveModelFromPn000(DigitsOf(pn000), pn000.toStdString());
  QCOMPARE(int(code), model);
  const std::vector<int> tabs = SheetsOfModel(code);
  QCOMPARE(QList<int>(tabs.begin(), tabs.end()), sheets);
}

void TestDriveModel::undefinedModels_data() {
  QTest::addColumn<QString>("pn000");
  QTest::addColumn<QString>("message");
  // Digits that convert but match no model are reported with the whole text. A character that does
  // not convert is quoted alone, and the second is read before the third: None fails on 'o', not
  // on 'n'.
  QTest::newRow("c2 is 2") << "0280"
                           << "Unknown drive model: Pn000 = 0280";
  QTest::newRow("c3 is 8") << "0080"
                           << "Unknown drive model: Pn000 = 0080";
  QTest::newRow("c3 is 9") << "0190"
                           << "Unknown drive model: Pn000 = 0190";
  QTest::newRow("c2 is a letter") << "0A70"
                                  << "'A' is not a valid integer value";
  QTest::newRow("None") << "None"
                        << "'o' is not a valid integer value";
  QTest::newRow("never read") << ""
                              << "'' is not a valid integer value";
}

void TestDriveModel::undefinedModels() {
  QFETCH(QString, pn000);
  QFETCH(QString, message);
  try {
    DriveModelFromPn000(DigitsOf(pn000), pn000.toStdString());
    // Reached only when nothing was thrown; without it, a model returned for a bad text would
    // pass.
    QFAIL("no model code expected");
  } catch (const std::exception& error) {
    QCOMPARE(QString(error.what()), message);
  }
}

void TestDriveModel::sheetBehindEachTab_data() {
  QTest::addColumn<int>("model");
  QTest::addColumn<int>("tab");
  QTest::addColumn<int>("sheet");
  for (int model = 0; model <= 6; ++model) {
    // Sheets 0 to 5 come first for every code, so tab 5 is sheet 5 throughout, and -1 stands for
    // no selected tab.
    QTest::addRow("model %d, no tab", model) << model << -1 << int(kNoSheet);
    QTest::addRow("model %d, tab 5", model) << model << 5 << 5;
  }
  QTest::newRow("all sheets, tab 9") << 0 << 9 << 9;
  QTest::newRow("model 2, tab 6") << 2 << 6 << 6;
  // Tabs are packed without gaps. Model 3 has no sheet 6, so its tab 6 is already sheet 7.
  QTest::newRow("model 3, tab 6") << 3 << 6 << 7;
  QTest::newRow("model 4, tab 6") << 4 << 6 << 8;
  QTest::newRow("model 5, tab 6") << 5 << 6 << 6;
  QTest::newRow("model 5, tab 7") << 5 << 7 << 8;
  QTest::newRow("model 6, tab 6") << 6 << 6 << 7;
  QTest::newRow("model 6, tab 7") << 6 << 7 << 8;
  // Model 6 has eight tabs, 0 to 7, so index 8 lies just past the last one.
  QTest::newRow("model 6, past the tabs") << 6 << 8 << 8;
}

void TestDriveModel::sheetBehindEachTab() {
  QFETCH(int, model);
  QFETCH(int, tab);
  QFETCH(int, sheet);
  QCOMPARE(int(SheetOfTab(static_cast<std::uint16_t>(model), tab)), sheet);
}

void TestDriveModel::modelTableRoundTrips_data() {
  QTest::addColumn<int>("row");
  for (std::size_t row = 0; row < kDriveModels.size(); ++row) {
    QTest::addRow("model %d", int(kDriveModels[row].code)) << int(row);
  }
}

// Each model's tabs are what SheetOfTab gives tab by tab, real sheets each shown once, and every
// Pn000 the table says names the model is read back as that model and no other.
void TestDriveModel::modelTableRoundTrips() {
  QFETCH(int, row);
  const DriveModelRow& model = kDriveModels[std::size_t(row)];
  const std::vector<int> sheets = SheetsOfModel(model.code);
  QCOMPARE(int(sheets.size()), model.tabs.count);
  QVERIFY(!sheets.empty());
  for (int tab = 0; tab < int(sheets.size()); ++tab) {
    QCOMPARE(int(SheetOfTab(model.code, tab)), sheets[std::size_t(tab)]);
    QVERIFY(IsParameterSheet(sheets[std::size_t(tab)]));
    QCOMPARE(int(std::count(sheets.begin(), sheets.end(), sheets[std::size_t(tab)])), 1);
  }
  for (const DriveModelRow& other : kDriveModels) {
    // Rows are told apart by address, so two rows sharing a code fail here.
    if (&other != &model) QVERIFY(other.code != model.code);
  }
  // A row without pn000 has no parameter text to read back, so only its tabs and code are checked.
  if (!model.pn000) return;
  // Both ends belong to the range. With the ends swapped the loop below would run zero times and
  // the row would pass untested.
  QVERIFY(model.pn000->c3First <= model.pn000->c3Last);
  for (int c3 = model.pn000->c3First; c3 <= model.pn000->c3Last; ++c3) {
    const QString pn000 = QString("0%1%20").arg(model.pn000->c2).arg(c3);
    QCOMPARE(int(DriveModelFromPn000(DigitsOf(pn000), pn000.toStdString())), int(model.code));
    QCOMPARE(KnownDriveModel(pn000.toStdString()), std::optional<std::uint16_t>(model.code));
  }
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestDriveModel)
#include "tst_drive_model.moc"
