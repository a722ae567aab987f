// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <string>
#include <vector>

#include "catalogue/parameter_search.h"

namespace qalt {
namespace {

using Numbers = std::vector<int>;

Numbers NumbersOf(const ParameterSearch& search) {
  Numbers numbers;
  for (const SheetPlace& place : search.matches) numbers.push_back(place.number);
  return numbers;
}

const Numbers kAllSheets{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Model 3: sheets 0 to 5 and 7.
const Numbers kModel3{0, 1, 2, 3, 4, 5, 7};

}  // namespace

class TestParameterSearch : public QObject {
  Q_OBJECT

 private slots:
  void findsRowsByNumberOrText_data();
  void findsRowsByNumberOrText();
  void placesAMatchOnItsSheetRow();
  void saysWhyNothingWasFound_data();
  void saysWhyNothingWasFound();
};

void TestParameterSearch::findsRowsByNumberOrText_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<Numbers>("sheets");
  QTest::addColumn<Numbers>("expected");  // in the order repeated searches visit them
  QTest::newRow("plain number") << "312" << kAllSheets << Numbers{312};
  QTest::newRow("Pn number") << "Pn312" << kAllSheets << Numbers{312};
  QTest::newRow("lower-case pn, blanks around") << "  pn312 " << kAllSheets << Numbers{312};
  QTest::newRow("part of a number")
      << "Pn30" << kAllSheets << Numbers{300, 301, 302, 304, 305, 306, 307, 308, 309};
  QTest::newRow("English, any case")
      << "INTERNAL SPEED" << kAllSheets << Numbers{304, 305, 306, 307, 308, 309, 310, 311};
  QTest::newRow("Chinese") << "內部速度" << kAllSheets
                           << Numbers{304, 305, 306, 307, 308, 309, 310, 311};
  QTest::newRow("Chinese-only sheet 9 text") << "馬達種類" << kAllSheets << Numbers{902};
  QTest::newRow("several matches in row order") << "KVFF" << kAllSheets << Numbers{119, 120};
  QTest::newRow("only the model's sheets") << "馬達種類" << kModel3 << Numbers{};
}

void TestParameterSearch::findsRowsByNumberOrText() {
  QFETCH(QString, query);
  QFETCH(Numbers, sheets);
  QFETCH(Numbers, expected);
  QCOMPARE(NumbersOf(SearchParameters(query.toStdString(), sheets)), expected);
}

void TestParameterSearch::placesAMatchOnItsSheetRow() {
  // Pn303 has no row, so Pn304 is the third row of sheet 3 after Pn300 to Pn302.
  const ParameterSearch search = SearchParameters("Pn304", kAllSheets);
  QCOMPARE(search.matches.size(), std::size_t{1});
  QCOMPARE(search.matches[0].sheet, 3);
  QCOMPARE(search.matches[0].row, 4);
  QVERIFY(search.notFound.empty());
}

void TestParameterSearch::saysWhyNothingWasFound_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("notFound");
  QTest::newRow("sheet the model lacks")
      << "Pn902"
      << "Pn902 is on sheet Pn9xx, which this drive model does not show.";
  QTest::newRow("kept but on no sheet") << "303"
                                        << "Pn303 is kept by the drive but shown on no sheet.";
  QTest::newRow("no such parameter") << "Pn999"
                                     << "There is no parameter Pn999.";
  QTest::newRow("text only on a sheet the model lacks")
      << "馬達種類"
      << "No parameter matches \"馬達種類\" on the sheets this drive model shows.";
  QTest::newRow("text nowhere") << "flux capacitor"
                                << "No parameter matches \"flux capacitor\".";
}

void TestParameterSearch::saysWhyNothingWasFound() {
  QFETCH(QString, query);
  QFETCH(QString, notFound);
  const ParameterSearch search = SearchParameters(query.toStdString(), kModel3);
  QVERIFY(search.matches.empty());
  QCOMPARE(QString::fromStdString(search.notFound), notFound);
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestParameterSearch)
#include "tst_parameter_search.moc"
