// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <cstdio>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/digit_format.h"
#include "values/conversion_error.h"
#include "values/sheet_layout.h"

namespace qalt {

class TestDigitFormat : public QObject {
  Q_OBJECT

 private slots:
  void maskHoldsTheFields_data();
  void maskHoldsTheFields();
  void everyShownTextIsReadBack_data();
  void everyShownTextIsReadBack();
  void rowLimitsFitTheirFormat_data();
  void rowLimitsFitTheirFormat();
};

namespace {

void AddFormatRows() {
  QTest::addColumn<int>("format");
  for (std::size_t i = 0; i < kDigitFormats.size(); ++i) {
    QTest::addRow("%s #%d", kDigitFormats[i]->mask.data(), int(i)) << int(i);
  }
}

// The widths of the mask's runs of "0", in order.
std::vector<std::size_t> FieldWidths(std::string_view mask) {
  std::vector<std::size_t> widths;
  std::size_t run = 0;
  for (const char c : mask) {
    if (c == '0') {
      ++run;
    } else if (run > 0) {
      widths.push_back(run);
      run = 0;
    }
  }
  if (run > 0) widths.push_back(run);
  return widths;
}

// Whether `text` has a digit wherever the mask has "0", and the mask's other characters as they
// are.
bool FitsMask(const std::string& text, std::string_view mask) {
  if (text.size() != mask.size()) return false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (mask[i] == '0' ? !digit : text[i] != mask[i]) return false;
  }
  return true;
}

DigitGroupTexts CharsOf(const std::string& valueText) {
  DigitGroupTexts chars;
  for (std::size_t k = 0; k < chars.size(); ++k) chars[k] = valueText.substr(k, 1);
  return chars;
}

// Every value text the format can show: each field's characters run through all they may hold,
// the characters no field stands for are "0".
std::vector<std::string> ValueTexts(const DigitFormat& format) {
  std::vector<std::string> texts = {"0000"};
  for (int i = 0; i < format.fieldCount; ++i) {
    const DigitField& field = format.fields[std::size_t(i)];
    std::vector<std::string> longer;
    for (const std::string& text : texts) {
      int values = 1;
      for (int k = 0; k < field.charCount; ++k) values *= 10;
      if (field.hexNumber) values = 100;  // two decimal digits typed
      for (int value = 0; value < values; ++value) {
        char chars[8];
        std::snprintf(chars, sizeof chars, field.hexNumber ? "%0*X" : "%0*d", field.charCount,
                      value);
        std::string next = text;
        next.replace(std::size_t(field.firstChar - 1), std::size_t(field.charCount), chars);
        longer.push_back(next);
      }
    }
    texts = std::move(longer);
  }
  return texts;
}

}  // namespace

void TestDigitFormat::maskHoldsTheFields_data() {
  AddFormatRows();
}

// The mask has one run of digits for each field, as wide as the field is typed, and the fields
// stand for distinct characters of the value text.
void TestDigitFormat::maskHoldsTheFields() {
  QFETCH(int, format);
  const DigitFormat& f = *kDigitFormats[std::size_t(format)];
  const std::vector<std::size_t> widths = FieldWidths(f.mask);
  QCOMPARE(int(widths.size()), f.fieldCount);
  std::set<int> chars;
  for (int i = 0; i < f.fieldCount; ++i) {
    const DigitField& field = f.fields[std::size_t(i)];
    QCOMPARE(widths[std::size_t(i)], std::size_t(field.hexNumber ? 2 : field.charCount));
    for (int c = field.firstChar; c < field.firstChar + field.charCount; ++c) {
      QVERIFY(c >= 1 && c <= 4);
      QVERIFY(chars.insert(c).second);
    }
  }
}

void TestDigitFormat::everyShownTextIsReadBack_data() {
  AddFormatRows();
}

// Whatever value text the format can show, the cell's text fits the mask, and typed back it
// forms the same value text with every field a number.
void TestDigitFormat::everyShownTextIsReadBack() {
  QFETCH(int, format);
  const DigitFormat& f = *kDigitFormats[std::size_t(format)];
  const std::vector<std::string> texts = ValueTexts(f);
  QVERIFY(texts.size() >= 100);
  for (const std::string& text : texts) {
    const std::string shown = f.Render(CharsOf(text));
    QVERIFY2(FitsMask(shown, f.mask), (text + " shows as " + shown).c_str());
    const DigitEntry typed = f.Parse(shown);
    QVERIFY2(typed.valueText == text, (shown + " forms " + typed.valueText).c_str());
    QCOMPARE(int(typed.fields.size()), f.fieldCount);
    for (const TypedField& field : typed.fields) TypedFieldNumber(field);
  }
}

void TestDigitFormat::rowLimitsFitTheirFormat_data() {
  QTest::addColumn<int>("sheet");
  for (const int sheet : ParameterSheets()) QTest::addRow("Pn%dxx", sheet) << sheet;
}

// Every digit-coded row has a format, and its Min and Max cells are texts its cell could show.
void TestDigitFormat::rowLimitsFitTheirFormat() {
  QFETCH(int, sheet);
  for (const CatalogueRow& row : SheetRows(sheet)) {
    const bool digitCoded =
        row.form == ValueForm::DigitGroup || row.form == ValueForm::SignalAssignment;
    const DigitFormat* format = row.digits;
    QCOMPARE(format != nullptr, digitCoded);
    if (!format) continue;
    for (const std::string_view limit : {row.min, row.max}) {
      QVERIFY2(FitsMask(std::string(limit), format->mask),
               (std::to_string(row.number) + ": " + std::string(limit)).c_str());
    }
  }
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestDigitFormat)
#include "tst_digit_format.moc"
