// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <sstream>

#include "cli/text_table.h"

namespace qalt::cli {

// Checks that text is measured and padded in terminal columns, where a Chinese character takes
// two, rather than in characters or bytes.
class TestTextTable : public QObject {
  Q_OBJECT

 private slots:
  void displayWidth_data();
  void displayWidth();
  void alignsWideCharacters();
};

void TestTextTable::displayWidth_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("width");
  QTest::newRow("ASCII") << "Pn000" << 5;
  QTest::newRow("Chinese takes two columns each") << "說明" << 4;
  // Four wide characters, a space and a digit: 4 * 2 + 1 + 1 = 10.
  QTest::newRow("mixed") << "內部速度 1" << 10;
  QTest::newRow("empty") << "" << 0;
}

void TestTextTable::displayWidth() {
  QFETCH(QString, text);
  QFETCH(int, width);
  QCOMPARE(int(DisplayWidth(text.toStdString())), width);
}

// Columns line up on a terminal even where a cell holds Chinese text.
void TestTextTable::alignsWideCharacters() {
  std::ostringstream out;
  PrintAligned({{"編號", "說明", "x"}, {"Pn000", "KVP1", "y"}}, out);
  // The first column is 5 wide for Pn000, so 編號, 4 wide, gets one space more before the gap of
  // two.
  QCOMPARE(QString::fromStdString(out.str()), QString("編號   說明  x\nPn000  KVP1  y\n"));
}

}  // namespace qalt::cli

QTEST_APPLESS_MAIN(qalt::cli::TestTextTable)
#include "tst_text_table.moc"
