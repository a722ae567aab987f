// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <vector>

#include "parameter_files/parameter_file.h"
#include "parameter_files/transfer_table.h"
#include "values/parameter_number.h"
#include "values/sheet_layout.h"

namespace qalt {

class TestTransferTable : public QObject {
  Q_OBJECT

 private slots:
  void sheetRow_data();
  void sheetRow();
  void totals();
  void saveReadsEverySlotOfTheSheetsWithValues();
  void openWritesAllButTheDrivesOwn();
};

void TestTransferTable::sheetRow_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("readFirst");
  QTest::addColumn<int>("readCount");
  QTest::addColumn<int>("progress");  // -1: the bar stays where it was
  QTest::addColumn<int>("uploadFirst");
  QTest::addColumn<int>("uploadCount");
  // The table as files of earlier versions were saved and uploaded.
  QTest::newRow("Pn0xx") << 0 << 0 << 4 << 10 << 0 << 4;
  QTest::newRow("Pn1xx") << 1 << 100 << 21 << 20 << 100 << 21;
  QTest::newRow("Pn2xx") << 2 << 200 << 14 << 30 << 200 << 14;
  QTest::newRow("Pn3xx") << 3 << 300 << 42 << 40 << 300 << 42;
  QTest::newRow("Pn4xx") << 4 << 400 << 16 << 50 << 400 << 16;
  QTest::newRow("Pn5xx") << 5 << 500 << 41 << 60 << 500 << 41;
  QTest::newRow("Pn6xx") << 6 << 600 << 34 << 70 << 600 << 34;
  QTest::newRow("Pn7xx") << 7 << 700 << 50 << 80 << 700 << 50;
  QTest::newRow("Pn8xx takes no part") << 8 << 800 << 0 << -1 << 800 << 0;
  QTest::newRow("Pn9xx without Pn900 and Pn901") << 9 << 900 << 89 << 100 << 902 << 87;
}

// Each sheet's row, derived from the sheet table, is the row the table has always had.
void TestTransferTable::sheetRow() {
  QFETCH(int, sheet);
  QFETCH(int, readFirst);
  QFETCH(int, readCount);
  QFETCH(int, progress);
  QFETCH(int, uploadFirst);
  QFETCH(int, uploadCount);
  const TransferRow& row = TransferTable[std::size_t(sheet)];
  QCOMPARE(row.sheet, sheet);
  QCOMPARE(int(row.read.first), readFirst);
  QCOMPARE(int(row.read.count), readCount);
  QCOMPARE(row.progress.value_or(-1), progress);
  QCOMPARE(int(row.upload.first), uploadFirst);
  QCOMPARE(int(row.upload.count), uploadCount);
}

// Save reads 311 parameters, a file holds no more, and Open writes 309 of them.
void TestTransferTable::totals() {
  QCOMPARE(kTransferCount, std::size_t{311});
  QCOMPARE(kUploadCount, std::size_t{309});
  QCOMPARE(TransferNumbers().size(), kTransferCount);
  QCOMPARE(UploadNumbers().size(), kUploadCount);
  QCOMPARE(kParameterFileRecordLimit, kTransferCount);
}

// Save reads each slot of every sheet that holds values once, in ascending order, and nothing
// else.
void TestTransferTable::saveReadsEverySlotOfTheSheetsWithValues() {
  std::vector<std::uint16_t> read;
  for (int number = 0; number < 1000; ++number) {
    const auto parameter = static_cast<std::uint16_t>(number);
    if (HasSlot(parameter) && HoldsValues(SheetOf(parameter))) read.push_back(parameter);
  }
  QCOMPARE(TransferNumbers(), read);
}

// Open writes what Save read but Pn900 and the software version Pn901, and IsUploaded says so of
// every number.
void TestTransferTable::openWritesAllButTheDrivesOwn() {
  std::vector<std::uint16_t> written = TransferNumbers();
  std::erase_if(written, [](std::uint16_t number) {
    return number == 900 || number == kSoftwareVersionParameter;
  });
  QCOMPARE(UploadNumbers(), written);
  for (int number = 0; number <= 1000; ++number) {
    const auto parameter = static_cast<std::uint16_t>(number);
    const bool uploaded = std::find(written.begin(), written.end(), parameter) != written.end();
    QVERIFY2(IsUploaded(parameter) == uploaded,
             qPrintable(QString::fromStdString(ParameterName(parameter))));
  }
  QVERIFY(!IsUploaded(kNoSheet));
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestTransferTable)
#include "tst_transfer_table.moc"
