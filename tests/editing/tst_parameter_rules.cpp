// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>

#include "catalogue/catalogue.h"
#include "editing/parameter_rules.h"
#include "values/parameter_number.h"
#include "values/runtime_limits.h"
#include "values/sheet_layout.h"

namespace qalt {

namespace {

// The run-time limits as a refresh leaves them when Pn904 holds 3000.
RuntimeLimitWords LimitsAtSpeed3000() {
  // The numbers tests expect for run-time bounds, such as -3000 and 3000 for Pn304, come from
  // these calls.
  RuntimeLimitWords limits;
  for (const int sheet : {3, 4, 7}) limits.ApplyMaxSpeed(sheet, 3000);
  return limits;
}

// Copies the view into a QByteArray because a string_view need not end in a null. toInt gives 0
// for text that is not a number, so run-time cells have to be sorted out before calling this.
std::int32_t Number(std::string_view text) {
  return QByteArray(text.data(), qsizetype(text.size())).toInt();
}

// A limit cell of the catalogue holds either a number or one of these three markers, which stand
// for a bound known at run time.
bool IsRuntimeCell(std::string_view cell) {
  return cell == kSpeedLimit || cell == kMinusSpeedLimit || cell == kPn403LowerLimit;
}

}  // namespace

// Pins the table of editing rules against literal values and against the catalogue the user sees.
// Some tests count the rules or look single ones up through FindRule and compare bounds, sign and
// digit layout. Others walk the catalogue rows to show that the rules agree with the displayed
// limits and with the rows the grid lets the user edit. The tests change no shared state, so their
// order does not matter.
class TestParameterRules : public QObject {
  Q_OBJECT

 private slots:
  void everyShownParameterButPn901HasARule();
  void numberRules_data();
  void numberRules();
  void digitRules_data();
  void digitRules();
  void numberRulesFollowTheShownLimits();
  void noRuleWhereNothingCanBeEdited_data();
  void noRuleWhereNothingCanBeEdited();
  void rejectionMessageChangesLanguageAtPn313_data();
  void rejectionMessageChangesLanguageAtPn313();
  void editMaskOfEachLayout_data();
  void editMaskOfEachLayout();
  void rulesLieInTheEditableRowsOfTheirSheet_data();
  void rulesLieInTheEditableRowsOfTheirSheet();
};

void TestParameterRules::everyShownParameterButPn901HasARule() {
  const auto rules = ParameterRules();
  const auto count = [&](auto predicate) {
    return int(std::count_if(rules.begin(), rules.end(), predicate));
  };
  // The two kinds split the total: 243 number rules and 31 digit rules make 274. Adding or
  // removing a parameter changes these figures together.
  QCOMPARE(int(rules.size()), 274);
  QCOMPARE(count([](const ParameterRule& r) { return !r.isDigitRule; }), 243);
  QCOMPARE(count([](const ParameterRule& r) { return r.isDigitRule; }), 31);
  // The signed rows listed in numberRules_data also come to 33, so a new signed rule belongs there
  // too.
  QCOMPARE(count([](const ParameterRule& r) { return r.isSigned; }), 33);
  // FindRule searches by halving, so the order is part of the contract.
  QVERIFY(std::is_sorted(rules.begin(), rules.end(),
                         [](const auto& a, const auto& b) { return a.number < b.number; }));
}

// Limits marked as run-time hold the value read with Pn904 at 3000 and Pn403's lower limit as
// it starts.
void TestParameterRules::numberRules_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("min");
  QTest::addColumn<int>("max");
  QTest::addColumn<bool>("runtimeMin");
  QTest::addColumn<bool>("runtimeMax");
  QTest::addColumn<bool>("isSigned");

  // Builds the row name from the parameter number, so a failure names the parameter at once.
  const auto row = [](int number, int min, int max, bool runtimeMin, bool runtimeMax,
                      bool isSigned) {
    QTest::addRow("Pn%03d", number) << number << min << max << runtimeMin << runtimeMax << isSigned;
  };
  row(1, 0, 30, false, false, false);
  row(100, 1, 20000, false, false, false);
  row(103, 10, 20000, false, false, false);
  row(202, 1, 65535, false, false, false);
  row(203, 0, 65535, false, false, false);
  row(211, 16, 32768, false, false, false);
  row(213, -9999, 9999, false, false, true);
  // Both bounds follow the speed for these eight parameters, while Pn403, Pn406, Pn407 and Pn708
  // have one such bound each.
  for (int n = 304; n <= 311; ++n) row(n, -3000, 3000, true, true, true);
  row(312, 0, 30000, false, false, false);
  row(402, 0, 3000, false, false, false);
  // The lower limit of Pn403 is a run-time value of its own, and -3000 is where it starts. Its
  // maximum is the constant 0.
  row(403, -3000, 0, true, false, true);
  row(406, 0, 3000, false, true, false);
  row(407, -3000, -1, true, false, true);
  for (const int n : {502, 504, 506, 509, 511}) row(n, -1000, 1000, false, false, true);
  for (const int n : {508, 510}) row(n, -9999, 9999, false, false, true);
  row(708, 0, 3000, false, true, false);
  for (int n = 735; n <= 743; ++n) row(n, 0, 9999, false, false, false);
  row(744, 0, 1000, false, false, false);
  row(904, 1, 9999, false, false, false);
  row(908, -3600, 3600, false, false, true);
  for (int n = 931; n <= 933; ++n) row(n, -600, 600, false, false, true);
  row(943, -100, 0, false, false, true);
  row(949, -3000, 3000, false, false, true);
  for (const int n : {952, 955, 958, 961}) row(n, -9999, 9999, false, false, true);
  for (const int n : {953, 956, 959, 962}) row(n, -1000, 1000, false, false, true);
  row(977, -100, 0, false, false, true);
  row(985, 1000, 30000, false, false, false);
}

void TestParameterRules::numberRules() {
  QFETCH(int, number);
  QFETCH(int, min);
  QFETCH(int, max);
  QFETCH(bool, runtimeMin);
  QFETCH(bool, runtimeMax);
  QFETCH(bool, isSigned);

  const auto n = static_cast<std::uint16_t>(number);
  const ParameterRule* rule = FindRule(n);
  // Returns on a missing rule, before the lines below read through the pointer.
  QVERIFY(rule);
  QCOMPARE(int(rule->number), number);
  QVERIFY(!rule->isDigitRule);
  QCOMPARE(rule->isSigned, isSigned);
  QCOMPARE(rule->min.runtime, runtimeMin);
  QCOMPARE(rule->max.runtime, runtimeMax);

  const RuntimeLimitWords limits = LimitsAtSpeed3000();
  const std::optional<std::int32_t> runtimeMinValue = RuntimeLimitValue(limits, n, LimitBound::Min);
  const std::optional<std::int32_t> runtimeMaxValue = RuntimeLimitValue(limits, n, LimitBound::Max);
  // The rule's flag and the lookup must agree: a value comes back exactly when the bound is marked
  // as run-time.
  QCOMPARE(runtimeMinValue.has_value(), runtimeMin);
  QCOMPARE(runtimeMaxValue.has_value(), runtimeMax);
  // Takes the bound from the place its flag points to. For Pn406 the minimum is the constant 0 and
  // the maximum is 3000 from the limits. The checks above make sure the optional is not empty when
  // it is read.
  QCOMPARE(runtimeMin ? *runtimeMinValue : rule->min.constant, min);
  QCOMPARE(runtimeMax ? *runtimeMaxValue : rule->max.constant, max);
}

void TestParameterRules::digitRules_data() {
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("last");
  // Layouts are told apart by address, carried as an integer because a test column needs a type
  // Qt's meta-type system knows.
  QTest::addColumn<quintptr>("layout");
  QTest::addColumn<QList<int>>("maxima");

  // `layout` has to be a reference. Passed by value, the address stored in the row would be that
  // of a copy gone by the time the test runs.
  const auto row = [](int first, int last, const DigitFormat& layout, QList<int> maxima) {
    QTest::addRow("Pn%03d-Pn%03d", first, last) << first << last << quintptr(&layout) << maxima;
  };
  row(0, 0, kThreeDigits, {1, 7, 1});
  row(109, 109, kTwoDigits, {1, 5});
  row(114, 114, kTwoDigits, {1, 6});
  row(200, 200, kThreeDigits, {7, 5, 1});
  row(300, 300, kThreeDigits, {1, 1, 0});
  row(400, 400, kThreeDigits, {1, 1, 1});
  row(415, 415, kFourDigits, {1, 1, 1, 1});
  row(500, 500, kThreeDigits, {9, 9, 9});
  row(512, 512, kTwoPairs, {10, 10});
  // One row stands for a run of parameters with the same layout and maxima, here ten of them. The
  // ranges in this table cover 31 parameters, the number of digit rules counted above.
  row(525, 534, kNumberAndDigit, {46, 1});
  row(535, 540, kNumberAndDigit, {24, 1});
  row(602, 602, kThreeDigits, {1, 1, 1});
  row(626, 626, kThreeDigits, {1, 1, 5});
  row(700, 700, kThreeDigits, {5, 3, 1});
  row(902, 902, kThreeDigitsLeading, {1, 3, 1});
  row(909, 909, kThreeDigits, {4, 3, 1});
  row(913, 913, kTwoDigits, {2, 2});
}

void TestParameterRules::digitRules() {
  QFETCH(int, first);
  QFETCH(int, last);
  QFETCH(quintptr, layout);
  QFETCH(QList<int>, maxima);

  // Both ends are included, so a row for a single parameter repeats its number.
  for (int number = first; number <= last; ++number) {
    const ParameterRule* rule = FindRule(static_cast<std::uint16_t>(number));
    QVERIFY2(rule, qPrintable(QString("Pn%1").arg(number)));
    QVERIFY(rule->isDigitRule);
    QVERIFY(!rule->isSigned);
    QCOMPARE(quintptr(rule->layout), layout);
    QList<int> fields;
    // Reads just the fields in use, so comparing the lists checks the number of fields along with
    // their maxima.
    for (int i = 0; i < rule->fieldCount; ++i) fields << rule->fieldMaxima[std::size_t(i)];
    QCOMPARE(fields, maxima);
  }
}

// The limits users read in the Min and Max columns are the ones the check applies.
void TestParameterRules::numberRulesFollowTheShownLimits() {
  for (const ParameterRule& rule : ParameterRules()) {
    if (rule.isDigitRule) continue;
    const CatalogueRow* row = FindRow(rule.number);
    QVERIFY(row);
    const QByteArray name = "Pn" + QByteArray::number(rule.number);
    // The comparison works in both directions: a marker in the cell without a run-time bound in
    // the rule fails, and so does the reverse.
    QVERIFY2(rule.min.runtime == IsRuntimeCell(row->min), name);
    QVERIFY2(rule.max.runtime == IsRuntimeCell(row->max), name);
    if (!rule.min.runtime) QVERIFY2(rule.min.constant == Number(row->min), name);
    // The maximum of Pn743 is left out of the comparison with its cell. numberRules pins it at
    // 9999.
    if (!rule.max.runtime && rule.number != 743) {
      QVERIFY2(rule.max.constant == Number(row->max), name);
    }
  }
}

// Covers the ways a lookup can come up empty: a row that is shown but fixed, a slot without a row,
// and a number past the end of a sheet.
void TestParameterRules::noRuleWhereNothingCanBeEdited_data() {
  QTest::addColumn<int>("number");
  QTest::newRow("Pn901, the software version") << 901;
  QTest::newRow("Pn800, first row of sheet 8") << 800;
  QTest::newRow("Pn869, last row of sheet 8") << 869;
  QTest::newRow("Pn303, a slot no row shows") << 303;
  QTest::newRow("Pn335, a slot no row shows") << 335;
  QTest::newRow("Pn927, a slot no row shows") << 927;
  QTest::newRow("Pn004, past sheet 0's slots") << 4;
  QTest::newRow("Pn989, past sheet 9's slots") << 989;
  QTest::newRow("Pn1000") << 1000;
}

void TestParameterRules::noRuleWhereNothingCanBeEdited() {
  QFETCH(int, number);
  QVERIFY(!FindRule(static_cast<std::uint16_t>(number)));
}

void TestParameterRules::rejectionMessageChangesLanguageAtPn313_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("message");
  const QString english = "Out of range";
  const QString chinese = QString::fromUtf8("不在允許範圍內");
  QTest::newRow("Pn000") << 0 << english;
  QTest::newRow("Pn213") << 213 << english;
  // Pn312 and Pn313 stand on either side of the change. The other rows show that it holds further
  // away, at both ends of the numbering.
  QTest::newRow("Pn312") << 312 << english;
  QTest::newRow("Pn313") << 313 << chinese;
  QTest::newRow("Pn403") << 403 << chinese;
  QTest::newRow("Pn988") << 988 << chinese;
}

void TestParameterRules::rejectionMessageChangesLanguageAtPn313() {
  QFETCH(int, number);
  QFETCH(QString, message);
  const std::string_view text = RejectionMessage(static_cast<std::uint16_t>(number));
  // Built with an explicit length because the text is a string_view. The length counts UTF-8
  // bytes, not characters.
  QCOMPARE(QString::fromUtf8(text.data(), qsizetype(text.size())), message);
}

void TestParameterRules::editMaskOfEachLayout_data() {
  QTest::addColumn<quintptr>("layout");
  QTest::addColumn<QString>("mask");
  QTest::newRow("three digits") << quintptr(&kThreeDigits) << "0-0-0";
  // The leading variant differs in where the digits are stored, not in how they are typed, so it
  // shares its mask with the plain one.
  QTest::newRow("three digits, leading") << quintptr(&kThreeDigitsLeading) << "0-0-0";
  QTest::newRow("two digits") << quintptr(&kTwoDigits) << "0-0";
  QTest::newRow("four digits") << quintptr(&kFourDigits) << "0-0-0-0";
  QTest::newRow("two pairs") << quintptr(&kTwoPairs) << "00-00";
  QTest::newRow("number and digit") << quintptr(&kNumberAndDigit) << "00-0";
  // The 0 turns back into a null pointer in the test, and a null layout must give an empty mask.
  QTest::newRow("no format") << quintptr(0) << "";
}

void TestParameterRules::editMaskOfEachLayout() {
  QFETCH(quintptr, layout);
  QFETCH(QString, mask);
  const std::string_view text = EditMask(reinterpret_cast<const DigitFormat*>(layout));
  QCOMPARE(QString::fromUtf8(text.data(), qsizetype(text.size())), mask);
}

void TestParameterRules::rulesLieInTheEditableRowsOfTheirSheet_data() {
  QTest::addColumn<int>("sheet");
  // The rows come from the sheet list itself, so a sheet added there is tested without a change
  // here.
  for (const int sheet : ParameterSheets()) QTest::addRow("Pn%dxx", sheet) << sheet;
}

// The grid opens an editor on the rows the sheet table names: each of those rows shows a slot of
// its own sheet, and every parameter with a rule sits on one of them, so no rule is out of reach
// and no editor opens on another sheet's slot.
void TestParameterRules::rulesLieInTheEditableRowsOfTheirSheet() {
  QFETCH(int, sheet);
  const std::optional<RowRange> editable = EditableRows(sheet);
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  int rules = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Grid rows are counted from 1, so the catalogue row at index 0 is grid row 1.
    const int gridRow = static_cast<int>(i) + 1;
    const std::uint16_t number = rows[i].number;
    // `editable` is tested first because a sheet without values has no range to read. Both ends of
    // the range belong to it.
    const bool opensEditor = editable && gridRow >= editable->first && gridRow <= editable->last;
    if (opensEditor) {
      QVERIFY2(HasSlot(number) && SheetOf(number) == sheet,
               qPrintable(QString::fromStdString(ParameterName(number))));
    }
    if (FindRule(number)) {
      // Counted so that the check after the loop can tell a sheet with rules from one without.
      ++rules;
      QVERIFY2(opensEditor, qPrintable(QString::fromStdString(ParameterName(number))));
    }
  }
  // A sheet that holds values has something to edit; one that does not has nothing.
  QCOMPARE(rules > 0, HoldsValues(sheet));
  // Together with the line above this ties three sources to each other: the rules, the editable
  // range and HoldsValues must agree for each sheet.
  QCOMPARE(editable.has_value(), HoldsValues(sheet));
}

}  // namespace qalt

// Runs without an application object, since the tests just read tables.
QTEST_APPLESS_MAIN(qalt::TestParameterRules)
#include "tst_parameter_rules.moc"
