// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <set>

#include "catalogue/catalogue.h"
#include "values/parameter_number.h"
#include "values/sheet_layout.h"
#include "values/value_store.h"

namespace qalt {

// Checks the parameter catalogue against itself, against the value store and the sheet tables, and
// against a sample of texts and forms written out by hand. A slot ending in _data fills a table of
// cases, and Qt Test runs the slot of the same name without the suffix once per case, where QFETCH
// reads the columns by name. The other slots run once. The slots share no members, so none depends
// on another having run. Rows are reached through FindRow and SheetRows, which one of the slots
// checks against each other.
class TestCatalogue : public QObject {
  Q_OBJECT

 private slots:
  void sheetShowsItsRows_data();
  void sheetShowsItsRows();
  void valueForms_data();
  void valueForms();
  void signedRowsAreTheStoresSignedValues();
  void digitRowsAreTheStoresDigitGroups();
  void texts_data();
  void texts();
  void sheet8IsMadeByRule();
  void findRow();
  void namedParametersAreTheirRows_data();
  void namedParametersAreTheirRows();
  void restartRowsFollowTheirControlModeText_data();
  void restartRowsFollowTheirControlModeText();
  void sheetTableFollowsTheRows_data();
  void sheetTableFollowsTheRows();
};

// An empty list claims that every slot of the sheet has a row. Hiding or showing a parameter in
// the catalogue means changing its list here as well.
void TestCatalogue::sheetShowsItsRows_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<QList<int>>("hidden");  // kept in the store, but no row shows them
  QTest::newRow("Pn0xx") << 0 << QList<int>{};
  QTest::newRow("Pn1xx") << 1 << QList<int>{};
  QTest::newRow("Pn2xx") << 2 << QList<int>{};
  QTest::newRow("Pn3xx") << 3 << QList<int>{303, 334, 335};
  QTest::newRow("Pn4xx") << 4 << QList<int>{404, 405, 411, 414};
  QTest::newRow("Pn5xx") << 5 << QList<int>{513, 514, 515};
  QTest::newRow("Pn6xx") << 6 << QList<int>{612, 628};
  QTest::newRow("Pn7xx") << 7 << QList<int>{701, 702, 703, 704, 705, 706, 710,
                                            711, 712, 713, 717, 746, 747, 749};
  QTest::newRow("Pn8xx") << 8 << QList<int>{};
  QTest::newRow("Pn9xx") << 9 << QList<int>{900, 927, 928, 936, 937, 938, 939, 942, 944, 945};
}

// Every slot of the sheet has a row, in ascending order, except the ones kept without a row;
// each row is found again by its number, and the grid's row count is the rows' own.
void TestCatalogue::sheetShowsItsRows() {
  QFETCH(int, sheet);
  QFETCH(QList<int>, hidden);

  const std::span<const CatalogueRow> shown = SheetRows(sheet);
  QCOMPARE(int(shown.size()), kSheetRowCount[sheet]);
  // Counts shown rows apart from slots, because a hidden slot moves `index` on but not `at`. On
  // sheet 3, 302 is shown[2], 303 is hidden, and 304 is therefore shown[3].
  std::size_t at = 0;
  for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
    const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
    const CatalogueRow* row = FindRow(number);
    if (hidden.contains(number)) {
      QVERIFY2(!row, qPrintable(QString::fromStdString(ParameterName(number))));
      continue;
    }
    // Has to come before shown[at] is read: a failed QVERIFY2 leaves the function, so a sheet with
    // too few rows is reported by parameter name instead of being read past its end.
    QVERIFY2(at < shown.size(), qPrintable(QString::fromStdString(ParameterName(number))));
    // Compares addresses, not contents: FindRow must hand out the very row that SheetRows lists,
    // not an equal copy.
    QCOMPARE(row, &shown[at]);
    QCOMPARE(shown[at++].number, number);
  }
  // Catches rows left over at the end, which the loop over the slots would not have visited.
  QCOMPARE(at, shown.size());
}

// The form and the digit layout are cast to int and quintptr, types that test columns take without
// being registered. The layout is thus compared by address: two layouts with equal contents would
// still count as different. Forms without digits expect a null pointer.
void TestCatalogue::valueForms_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("form");
  QTest::addColumn<quintptr>("digits");
  QTest::newRow("Pn000") << 0 << int(ValueForm::DigitGroup) << quintptr(&kThreeDigits);
  QTest::newRow("Pn109") << 109 << int(ValueForm::DigitGroup) << quintptr(&kTwoDigits);
  QTest::newRow("Pn415") << 415 << int(ValueForm::DigitGroup) << quintptr(&kFourDigits);
  QTest::newRow("Pn512") << 512 << int(ValueForm::DigitGroup) << quintptr(&kTwoPairs);
  QTest::newRow("Pn902") << 902 << int(ValueForm::DigitGroup) << quintptr(&kThreeDigitsLeading);
  QTest::newRow("Pn909") << 909 << int(ValueForm::DigitGroup) << quintptr(&kThreeDigits);
  QTest::newRow("Pn913") << 913 << int(ValueForm::DigitGroup) << quintptr(&kTwoDigits);
  QTest::newRow("Pn525") << 525 << int(ValueForm::SignalAssignment) << quintptr(&kNumberAndDigit);
  QTest::newRow("Pn540") << 540 << int(ValueForm::SignalAssignment) << quintptr(&kNumberAndDigit);
  QTest::newRow("Pn213") << 213 << int(ValueForm::Signed) << quintptr(nullptr);
  QTest::newRow("Pn904") << 904 << int(ValueForm::Unsigned) << quintptr(nullptr);
  QTest::newRow("Pn869") << 869 << int(ValueForm::RowOrdinal) << quintptr(nullptr);
}

void TestCatalogue::valueForms() {
  QFETCH(int, number);
  QFETCH(int, form);
  QFETCH(quintptr, digits);
  const CatalogueRow* row = FindRow(static_cast<std::uint16_t>(number));
  // A number without a row gives null, and QVERIFY returns here before the row is read.
  QVERIFY(row);
  QCOMPARE(int(row->form), form);
  QCOMPARE(quintptr(row->digits), digits);
}

// The rows shown signed are exactly the parameters whose signed reading the store keeps, hidden
// slots none of them, in ascending order: 33 of them, as the drive's documentation lists.
void TestCatalogue::signedRowsAreTheStoresSignedValues() {
  const ValueStore store{CatalogueValueSets()};
  std::vector<std::uint16_t> signedRows;
  // Goes over the numbers rather than the rows, so that a parameter the store takes as signed is
  // noticed even when no row shows it.
  for (int number = 0; number < 1000; ++number) {
    const auto parameter = static_cast<std::uint16_t>(number);
    const CatalogueRow* row = FindRow(parameter);
    const bool isSigned = row && row->form == ValueForm::Signed;
    QCOMPARE(store.SignedValueIndex(parameter).has_value(), isSigned);
    if (isSigned) {
      // The size before the push is the index this parameter must have: the first signed one gets
      // 0, the 33rd gets 32. A store that keeps them in another order fails here.
      QCOMPARE(*store.SignedValueIndex(parameter), int(signedRows.size()));
      signedRows.push_back(parameter);
    }
  }
  QCOMPARE(CatalogueValueSets().signedValues, signedRows);
  // The store is built from the catalogue's own sets, so both sides could gain or lose the same
  // parameter and still agree. The fixed count notices that.
  QCOMPARE(signedRows.size(), std::size_t{33});
}

// The digit and signal-assignment rows are exactly the parameters the store splits, hidden slots
// none of them, in ascending order: 31 of them, as the drive's documentation lists.
void TestCatalogue::digitRowsAreTheStoresDigitGroups() {
  const ValueStore store{CatalogueValueSets()};
  std::vector<std::uint16_t> digitRows;
  // Ties the form and the layout pointer together first: a row has a layout exactly when its form
  // splits digits. The loop over the numbers below relies on this when it tests the pointer alone.
  for (int sheet = 0; sheet < kSheetCount; ++sheet) {
    for (const CatalogueRow& row : SheetRows(sheet)) {
      const bool isDigits =
          row.form == ValueForm::DigitGroup || row.form == ValueForm::SignalAssignment;
      QCOMPARE(row.digits != nullptr, isDigits);
      // Holds in both directions: a signal assignment must use kNumberAndDigit, and a plain digit
      // group must not.
      QCOMPARE(row.digits == &kNumberAndDigit, row.form == ValueForm::SignalAssignment);
    }
  }
  for (int number = 0; number < 1000; ++number) {
    const auto parameter = static_cast<std::uint16_t>(number);
    const CatalogueRow* row = FindRow(parameter);
    const bool isDigits = row && row->digits != nullptr;
    QCOMPARE(store.DigitGroupIndex(parameter).has_value(), isDigits);
    if (isDigits) {
      // As with the signed values, the index is the parameter's place in ascending order, counted
      // from 0.
      QCOMPARE(*store.DigitGroupIndex(parameter), int(digitRows.size()));
      digitRows.push_back(parameter);
    }
  }
  QCOMPARE(CatalogueValueSets().digitGroups, digitRows);
  QCOMPARE(digitRows.size(), std::size_t{31});
}

// A null QString() in the english, chinese or controlMode column leaves that text unchecked, while
// "" demands an empty one. Unit, min and max are compared in every case, so they need a real value
// here.
void TestCatalogue::texts_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("chinese");
  QTest::addColumn<QString>("controlMode");
  QTest::addColumn<QString>("unit");
  QTest::addColumn<QString>("min");
  QTest::addColumn<QString>("max");
  // Odd spellings and doubled parentheses stand as the drive's documentation gives them.
  QTest::newRow("Pn000") << 0 << "Servo function selection"
                         << "伺服功能選擇"
                         << "S,P,T(Restart)"
                         << "---"
                         << "0-0-0"
                         << "1-7-1";
  QTest::newRow("Pn100 gain name") << 100 << "KVP1"
                                   << "KVP1"
                                   << "S(Immediately)"
                                   << "0.1Hz"
                                   << "1"
                                   << "20000";
  QTest::newRow("Pn207 spelling") << 207
                                  << "Position command accerlerating and decelerating selection"
                                  << "位置命令加減速選擇"
                                  << "P(Immediately)"
                                  << "---"
                                  << "0"
                                  << "3";
  QTest::newRow("Pn213 signed") << 213 << "Motor index offset value"
                                << "馬達index偏移量"
                                << "P(Immediately)"
                                << "pulse"
                                << "-9999"
                                << "9999";
  // The limits are texts and need not be numbers: "-N" and "N" here, "L" for Pn403 and "0-0-0" for
  // a row of digit groups. Code that converts them to a number has to allow for that.
  QTest::newRow("Pn304 speed limits") << 304 << "Internal speed 1"
                                      << "內部速度 1"
                                      << "S(Immediately)"
                                      << "RPM"
                                      << "-N"
                                      << "N";
  QTest::newRow("Pn327 Chinese as given") << 327 << "Linear deceleration time 8"
                                          << "直線減速度間 8"
                                          << "S(Immediately)"
                                          << "ms"
                                          << "0"
                                          << "30000";
  QTest::newRow("Pn403 lower limit") << 403 << "Internal reverse torque limitation"
                                     << "內部反轉轉矩限制"
                                     << "T(Immediately)"
                                     << "0.1%"
                                     << "L"
                                     << "0";
  // Nothing stands before the parenthesis here, so code that splits the control mode text must
  // accept an empty first part.
  QTest::newRow("Pn613 no control mode") << 613 << QString() << QString() << "(Immediately)"
                                         << "---"
                                         << "0"
                                         << "2";
  QTest::newRow("Pn731 doubled parenthesis")
      << 731 << "Internal pressure command 5" << QString() << "IJ(Immediately))"
      << "0.01MPa"
      << "0"
      << "30000";
  QTest::newRow("Pn700 restart") << 700 << QString() << QString() << "IJ(Restart)"
                                 << "---"
                                 << "0-0-0"
                                 << "5-3-1";
  QTest::newRow("Pn916 at once in Chinese") << 916 << QString() << QString() << "M(立即)"
                                            << "%"
                                            << "0"
                                            << "100";
  // The reverse of Pn901 below: the Chinese field holds the English text.
  QTest::newRow("Pn743 shows 1000") << 743 << "Pressure feedback lowpass filter time constant"
                                    << "Pressure feedback lowpass filter time constant"
                                    << "IJ(Immediately)"
                                    << "ms"
                                    << "0"
                                    << "1000";
  // The English field holds Chinese text here, so the same words are expected in both columns. The
  // control mode has no parenthesis at all.
  QTest::newRow("Pn901 version") << 901 << "軟體版本"
                                 << "軟體版本"
                                 << "Active"
                                 << "---"
                                 << "---"
                                 << "---";
  QTest::newRow("Pn961 doubled parenthesis") << 961 << "DAC4 Offset"
                                             << "DAC4 Offset"
                                             << "IJ(立即))"
                                             << "V"
                                             << "-9999"
                                             << "9999";
  QTest::newRow("Pn904 maximum speed") << 904 << "馬達最高轉速"
                                       << "馬達最高轉速"
                                       << "M(重開機))"
                                       << "RPM"
                                       << "1"
                                       << "9999";
  // The unit is truly empty, unlike the "---" that other rows show, and the two must not be
  // exchanged.
  QTest::newRow("Pn912 no unit") << 912 << "馬達慣量"
                                 << "馬達慣量"
                                 << "M(重開機)"
                                 << ""
                                 << "1"
                                 << "65535";
}

void TestCatalogue::texts() {
  QFETCH(int, number);
  QFETCH(QString, english);
  QFETCH(QString, chinese);
  QFETCH(QString, controlMode);
  QFETCH(QString, unit);
  QFETCH(QString, min);
  QFETCH(QString, max);
  const CatalogueRow* row = FindRow(static_cast<std::uint16_t>(number));
  QVERIFY(row);
  // A string_view carries its length and need not end in a null character, so the size is passed
  // along. The bytes are decoded as UTF-8, which the Chinese texts need.
  const auto text = [](std::string_view view) {
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
  };
  // Asks isNull, not isEmpty, because an empty expected text is still a claim to check.
  if (!english.isNull()) QCOMPARE(text(row->english), english);
  if (!chinese.isNull()) QCOMPARE(text(row->chinese), chinese);
  if (!controlMode.isNull()) {
    // The control mode is composed by a function instead of being read from a field, so this
    // checks the composed text as the user sees it.
    QCOMPARE(QString::fromStdString(ControlModeText(*row)), controlMode);
  }
  QCOMPARE(text(row->unit), unit);
  QCOMPARE(text(row->min), min);
  QCOMPARE(text(row->max), max);
}

// The rows run from 800 to 869 without a gap and differ in none of the columns compared here
// except the number. The last of them also appears in valueForms, which checks its form.
void TestCatalogue::sheet8IsMadeByRule() {
  const std::span<const CatalogueRow> rows = SheetRows(8);
  // Without this check an empty sheet would pass, since the loop would have nothing to compare.
  QCOMPARE(rows.size(), std::size_t{70});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QCOMPARE(int(rows[i].number), 800 + int(i));
    QCOMPARE(rows[i].english, std::string_view("---"));
    QCOMPARE(ControlModeText(rows[i]), std::string("立即"));
    QCOMPARE(rows[i].unit, std::string_view("---"));
    QCOMPARE(rows[i].min, std::string_view("0"));
    QCOMPARE(rows[i].max, std::string_view("32768"));
  }
}

// FindRow and SheetRows agree both ways: a number's row is on its own sheet and shows that
// number, and a number without a slot has no row.
void TestCatalogue::findRow() {
  int found = 0;
  // Runs one past 999, so the first number with four digits is asked for too.
  for (int n = 0; n <= 1000; ++n) {
    const auto number = static_cast<std::uint16_t>(n);
    const CatalogueRow* row = FindRow(number);
    if (!row) continue;
    ++found;
    QCOMPARE(row->number, number);
    QVERIFY(HasSlot(number));
    const std::span<const CatalogueRow> sheet = SheetRows(SheetOf(number));
    // The row must lie inside the array of its own sheet; a matching number in a row stored
    // elsewhere is not enough.
    QVERIFY(row >= sheet.data() && row < sheet.data() + sheet.size());
  }
  int rows = 0;
  for (int sheet = 0; sheet < kSheetCount; ++sheet) rows += int(SheetRows(sheet).size());
  // Each number found gave a row with that same number, so no row was counted twice. Equal totals
  // therefore mean that every row can be reached; if two rows shared a number, one would stay
  // unreachable and `rows` would be larger than `found`.
  QCOMPARE(found, rows);
  QVERIFY(!FindRow(kNoSheet));
  // A sheet number past the last one has a defined answer, an empty span, so looping over it does
  // nothing.
  QCOMPARE(SheetRows(10).size(), std::size_t{0});
  QCOMPARE(SheetCaption(0), std::string("Pn0xx"));
  QCOMPARE(SheetCaption(9), std::string("Pn9xx"));
}

// `number` comes from the program's constants and `documented` is written out by hand, so a
// constant that moves to another parameter fails against the literal.
void TestCatalogue::namedParametersAreTheirRows_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("documented");
  QTest::addColumn<QString>("english");
  QTest::addColumn<int>("form");
  QTest::newRow("model") << int(kModelParameter) << 0 << "Servo function selection"
                         << int(ValueForm::DigitGroup);
  QTest::newRow("software version")
      << int(kSoftwareVersionParameter) << 901 << "軟體版本" << int(ValueForm::Unsigned);
  QTest::newRow("maximum speed") << int(kMaxSpeedParameter) << 904 << "馬達最高轉速"
                                 << int(ValueForm::Unsigned);
}

// The parameters the program reads for what they say of the drive are the rows that say it.
void TestCatalogue::namedParametersAreTheirRows() {
  QFETCH(int, number);
  QFETCH(int, documented);
  QFETCH(QString, english);
  QFETCH(int, form);
  QCOMPARE(number, documented);
  const CatalogueRow* row = FindRow(static_cast<std::uint16_t>(number));
  QVERIFY(row);
  // The number alone would not show that the catalogue still has the right text in that row, so
  // name and form are checked as well.
  QCOMPARE(QString::fromUtf8(row->english.data(), qsizetype(row->english.size())), english);
  QCOMPARE(int(row->form), form);
}

// Every row's Control mode cell says when a new value acts, in English or Chinese (one row of
// Pn9xx says "Active" instead), and says "Restart" or "重開機" exactly where the value acts after
// a restart; so many rows of each sheet do.
void TestCatalogue::restartRowsFollowTheirControlModeText_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("restartRows");
  // Indexed by sheet, so the 8 belongs to Pn2xx and the 31 to Pn9xx. A row whose control mode
  // changes between immediate and restart needs its sheet's count changed here.
  const int restartRows[kSheetCount] = {2, 0, 8, 1, 1, 17, 5, 3, 0, 31};
  for (int sheet = 0; sheet <= 9; ++sheet) {
    QTest::addRow("Pn%dxx", sheet) << sheet << restartRows[sheet];
  }
}

void TestCatalogue::restartRowsFollowTheirControlModeText() {
  QFETCH(int, sheet);
  QFETCH(int, restartRows);
  const auto says = [](std::string_view mode, std::string_view word) {
    return mode.find(word) != std::string_view::npos;
  };
  int restart = 0;
  for (const CatalogueRow& row : SheetRows(sheet)) {
    const std::string text = ControlModeText(row);
    // A view into `text`, which lives to the end of this turn. Made directly from the returned
    // string, it would point into a temporary already gone.
    const std::string_view mode = text;
    const bool afterRestart = says(mode, "Restart") || says(mode, "重開機");
    // "Active" must be the whole text, while the other words may stand anywhere in it, as in
    // "S,P,T(Restart)" or "M(立即)".
    const bool immediately = says(mode, "Immediately") || says(mode, "立即") || mode == "Active";
    // Unequal means exactly one of the two holds: a text that says both fails, and so does one
    // that says neither.
    QVERIFY2(afterRestart != immediately, std::string(mode).c_str());
    // The flag the program acts on must agree with the words the user reads in the cell.
    QCOMPARE(TakesEffectAfterRestart(row), afterRestart);
    restart += afterRestart ? 1 : 0;
  }
  QCOMPARE(restart, restartRows);  // on Pn0xx, Pn000 and Pn001
}

void TestCatalogue::sheetTableFollowsTheRows_data() {
  QTest::addColumn<int>("sheet");
  for (const int sheet : ParameterSheets()) QTest::addRow("Pn%dxx", sheet) << sheet;
}

// What the sheet table says of a sheet agrees with the rows the sheet shows: they fit its slots,
// it holds values exactly when a row shows one, and a read decodes signed numbers exactly where a
// row shows a signed value.
void TestCatalogue::sheetTableFollowsTheRows() {
  QFETCH(int, sheet);
  const SheetLayout& layout = kSheetLayouts[std::size_t(sheet)];
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  QCOMPARE(int(rows.size()), layout.rowCount);
  QVERIFY(layout.rowCount <= layout.slotCount);
  // The store has a text for each slot, the hidden ones included, so its size is measured against
  // slotCount and not rowCount.
  QCOMPARE(int(ValueStore(CatalogueValueSets()).SheetTexts(sheet).size()), layout.slotCount);
  bool showsValues = false;
  bool showsSigned = false;
  for (const CatalogueRow& row : rows) {
    QCOMPARE(SheetOf(row.number), sheet);
    QVERIFY(HasSlot(row.number));
    // A RowOrdinal row counts as showing no value, so a sheet made up of nothing else must have
    // holdsValues false. One row of another form is enough to turn it true.
    showsValues = showsValues || row.form != ValueForm::RowOrdinal;
    showsSigned = showsSigned || row.form == ValueForm::Signed;
  }
  QCOMPARE(layout.holdsValues, showsValues);
  // Fails both ways: when signed rows exist but the table does not ask for decoding, and when it
  // asks for decoding without any signed row.
  QCOMPARE(layout.decodesSignedValues, showsSigned);
  // The first editable row lies between 1 and rowCount, both included, so row 0 may not be named
  // and a sheet without rows cannot pass.
  QVERIFY(layout.firstEditableRow >= 1 && layout.firstEditableRow <= layout.rowCount);
  QVERIFY(IsParameterSheet(sheet));
}

}  // namespace qalt

// Runs the slots without creating an application object, as they just read tables and compare. The
// moc output is included below because the Q_OBJECT class is declared in a .cpp file and has no
// header to generate it from.
QTEST_APPLESS_MAIN(qalt::TestCatalogue)
#include "tst_catalogue.moc"
