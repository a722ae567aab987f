// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/parameter_search.h"
#include "catalogue/simplified_chinese.h"

namespace qalt {
namespace {

using Numbers = std::vector<int>;

// Keeps the order of the matches, so comparing two lists also checks the order in which repeated
// searches visit the rows.
Numbers NumbersOf(const ParameterSearch& search) {
  Numbers numbers;
  for (const SheetPlace& place : search.matches) numbers.push_back(place.number);
  return numbers;
}

const Numbers kAllSheets{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Model 3: sheets 0 to 5 and 7.
const Numbers kModel3{0, 1, 2, 3, 4, 5, 7};

}  // namespace

// Runs SearchParameters over the real catalogue with a typed query and the sheets a model shows.
// Two tests look at what is found, one at the sheet and row of a match, and one at the message
// that takes the place of matches. Another checks the table of Simplified forms against every
// description, since the Simplified queries depend on it.
class TestParameterSearch : public QObject {
  Q_OBJECT

 private slots:
  void findsRowsByNumberOrText_data();
  void findsRowsByNumberOrText();
  void findsWhatPeopleType_data();
  void findsWhatPeopleType();
  void everyChineseCharacterHasASimplifiedForm();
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
  // The digits typed after Pn are the start of the three-digit number, so Pn130 is no match. Pn303
  // is missing from the list because it has no row.
  QTest::newRow("part of a number")
      << "Pn30" << kAllSheets << Numbers{300, 301, 302, 304, 305, 306, 307, 308, 309};
  QTest::newRow("English, any case")
      << "INTERNAL SPEED" << kAllSheets << Numbers{304, 305, 306, 307, 308, 309, 310, 311};
  QTest::newRow("Chinese") << "內部速度" << kAllSheets
                           << Numbers{304, 305, 306, 307, 308, 309, 310, 311};
  QTest::newRow("Chinese-only sheet 9 text") << "馬達種類" << kAllSheets << Numbers{902};
  QTest::newRow("several matches in row order") << "KVFF" << kAllSheets << Numbers{119, 120};
  // The same text finds Pn902 two lines up. Sheet 9 is not in kModel3, so here the list must be
  // empty.
  QTest::newRow("only the model's sheets") << "馬達種類" << kModel3 << Numbers{};
}

void TestParameterSearch::findsRowsByNumberOrText() {
  QFETCH(QString, query);
  QFETCH(Numbers, sheets);
  QFETCH(Numbers, expected);
  QCOMPARE(NumbersOf(SearchParameters(query.toStdString(), sheets)), expected);
}

void TestParameterSearch::findsWhatPeopleType_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<int>("first");  // the parameter the first Enter selects
  QTest::newRow("lower-case pn") << "pn312" << 312;
  QTest::newRow("blank after Pn") << "Pn 312" << 312;
  QTest::newRow("P alone") << "P312" << 312;
  QTest::newRow("lower-case p and a blank") << "p 312" << 312;
  QTest::newRow("tab and blanks around") << "\t Pn 312  " << 312;
  QTest::newRow("full-width Pn") << "Ｐｎ３１２" << 312;
  QTest::newRow("full-width digits") << "３１２" << 312;
  QTest::newRow("full-width, ideographic blanks") << "\u3000ｐ ３１２\u3000" << 312;
  // Numbers are matched in their three-digit form, so "003" leads to Pn003, which is 3 as a
  // number.
  QTest::newRow("leading zeros") << "P 003" << 3;
  QTest::newRow("part of a number after P") << "P 30" << 300;
  QTest::newRow("full-width part of a number") << "ｐｎ９０" << 901;  // Pn900 has no row
  QTest::newRow("English, lower case") << "servo function selection" << 0;
  QTest::newRow("English, mixed case") << "Voltage Of Regeneration" << 3;
  QTest::newRow("English, full-width") << "ＫＶＦＦ" << 119;
  QTest::newRow("Traditional") << "伺服功能選擇" << 0;
  // This must select the same row as the Traditional spelling above it, although the catalogue
  // text holds only the Traditional one.
  QTest::newRow("Simplified") << "伺服功能选择" << 0;
  QTest::newRow("Simplified part") << "显示选择" << 1;
  QTest::newRow("Simplified, other characters") << "回升放电周期" << 2;
  QTest::newRow("Simplified, sheet 9") << "马达种类" << 902;
  QTest::newRow("Simplified and Traditional mixed") << "馬达種类" << 902;
  QTest::newRow("Simplified, blanks around") << " 内部速度 " << 304;
}

void TestParameterSearch::findsWhatPeopleType() {
  QFETCH(QString, query);
  QFETCH(int, first);
  const ParameterSearch search = SearchParameters(query.toStdString(), kAllSheets);
  // front() on an empty vector is undefined, so this check has to come first; when it fails it
  // shows the search's own explanation.
  QVERIFY2(!search.matches.empty(), search.notFound.English().c_str());
  QCOMPARE(search.matches.front().number, first);
}

void TestParameterSearch::everyChineseCharacterHasASimplifiedForm() {
  // A description changed without scripts/generate_simplified_chinese.py run again would not be
  // found in Simplified characters.
  for (const int sheet : ParameterSheets()) {
    for (const CatalogueRow& row : SheetRows(sheet)) {
      // The English text is scanned as well, because some rows of sheet 9 carry Chinese there,
      // such as Pn901.
      for (const std::string_view text : {row.english, row.chinese}) {
        // UCS-4 gives one value per character, even for those that take two units in UTF-16, so
        // each can be compared with a table entry.
        for (const char32_t c :
             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4()) {
          // The CJK ideographs start at U+3400; Latin letters, digits and the ideographic blank
          // U+3000 lie below it and need no entry.
          if (c < 0x3400) continue;
          const auto* form =
              std::find_if(kSimplifiedForms.begin(), kSimplifiedForms.end(),
                           [c](const SimplifiedForm& f) { return f.traditional == c; });
          QVERIFY2(form != kSimplifiedForms.end(),
                   qPrintable(QStringLiteral("Pn%1: %2 has no entry")
                                  .arg(row.number, 3, 10, QChar('0'))
                                  .arg(QString::fromUcs4(&c, 1))));
        }
      }
    }
  }
  // The search above works in any order, so the ascending order by Traditional character is
  // checked separately.
  QVERIFY(std::is_sorted(kSimplifiedForms.begin(), kSimplifiedForms.end(),
                         [](const SimplifiedForm& a, const SimplifiedForm& b) {
                           return a.traditional < b.traditional;
                         }));
}

void TestParameterSearch::placesAMatchOnItsSheetRow() {
  // Pn303 has no row, so Pn304 is the third row of sheet 3 after Pn300 to Pn302.
  const ParameterSearch search = SearchParameters("Pn304", kAllSheets);
  QCOMPARE(search.matches.size(), std::size_t{1});
  QCOMPARE(search.matches[0].sheet, 3);
  // Rows count from 1 and skip parameters without a row: Pn300 to Pn302 are rows 1 to 3, which
  // makes Pn304 row 4.
  QCOMPARE(search.matches[0].row, 4);
  QVERIFY(search.notFound.empty());
}

void TestParameterSearch::saysWhyNothingWasFound_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("notFound");
  QTest::newRow("sheet the model lacks")
      << "Pn902"
      << "Pn902 is on sheet Pn9xx, which this drive model does not show.";
  // Pn303 has a slot but no row, unlike Pn999, which has neither; the two get different messages.
  // The bare number is reported with its Pn.
  QTest::newRow("kept but on no sheet") << "303"
                                        << "Pn303 is kept by the drive but shown on no sheet.";
  QTest::newRow("no such parameter") << "Pn999"
                                     << "There is no parameter Pn999.";
  // The text does match Pn902 on sheet 9, so the message blames the model's sheets; a text found
  // on no sheet at all gets the shorter message below.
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
  QCOMPARE(QString::fromStdString(search.notFound.English()), notFound);
}

}  // namespace qalt

// This main creates a QCoreApplication but no GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(qalt::TestParameterSearch)
#include "tst_parameter_search.moc"
