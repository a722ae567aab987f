// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <cstdint>

#include "catalogue/catalogue.h"
#include "editing/edit_check.h"
#include "values/conversion_error.h"
#include "values/value_store.h"

namespace qalt {

namespace {

// Judges typed parameter entries against a prepared value store and checks what an edit does to
// that store. The row helpers fill the columns that AddVerdictColumns declares, and VerifyVerdict
// reads them back, builds a HeldValue and compares the verdict of CheckEdit with the row. The
// Pn403 test builds its own HeldValue, because it changes a limit between construction and check.
// Entries that cannot be read as integers are expected to throw ConversionError rather than to
// give a verdict. The last tests leave CheckEdit out and call ValueStore and ParseEntryNumber
// directly.
const QString kOutOfRange = "Out of range";
// The message belongs to the parameter's rule: 30001 draws the first text on Pn312 and this one on
// Pn313.
const QString kNotAllowed = QString::fromUtf8("不在允許範圍內");

// Reads the bytes as UTF-8, which the Chinese message needs, and gives QCOMPARE two QStrings to
// compare and print.
QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// A store holding one parameter's value text, its derived copies, and the run-time limits a
// refresh with Pn904 at `speed` leaves behind.
struct HeldValue {
  // Open to the tests, so that one can change a limit after construction and before Check.
  ValueStore store{CatalogueValueSets()};

  // The text is the four-digit hexadecimal form the store keeps, such as FF9C for -100, not the
  // decimal form a user types.
  HeldValue(int number, const QString& text, int speed = 3000) {
    const auto n = static_cast<std::uint16_t>(number);
    store.StoreDriveText(n, text.toStdString());
    // The limits of all three sheets are set whatever the number, so a row for Pn304, Pn406 or
    // Pn708 needs to give just the speed.
    for (const int sheet : {3, 4, 7}) {
      store.RuntimeLimits.ApplyMaxSpeed(sheet, static_cast<std::uint16_t>(speed));
    }
  }

  // Judges the entry without storing it. A ConversionError from CheckEdit passes through to the
  // caller, which entriesThatAreNotIntegers depends on.
  EditVerdict Check(int number, const QString& entry) const {
    const ParameterRule* rule = FindRule(static_cast<std::uint16_t>(number));
    // A number without a rule is a mistake in the test's own table, so the run ends here and the
    // pointer is not null below.
    if (!rule) qFatal("Pn%03d has no rule", number);
    return CheckEdit(*rule, entry.toStdString(), store);
  }
};

// The row helpers stream their values in exactly this order. QTest checks the type of each value,
// so two swapped QString columns would go unnoticed until the comparisons fail.
void AddVerdictColumns() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("speed");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("valueText");
  QTest::addColumn<QString>("previous");
  QTest::addColumn<QString>("message");
}

// Expects the verdict to carry the stored text itself as its value text, with no previous value
// and no message.
void Unchanged(const char* name, int number, const QString& stored, const QString& entry) {
  QTest::newRow(name) << number << 3000 << stored << entry << int(EditVerdict::Unchanged) << stored
                      << QString() << QString();
}

// Here valueText is the hexadecimal text the entry should turn into. The speed matters to
// parameters whose limits follow Pn904; the others can leave it at 3000.
void Accepted(const char* name, int number, const QString& stored, const QString& entry,
              const QString& valueText, int speed = 3000) {
  QTest::newRow(name) << number << speed << stored << entry << int(EditVerdict::Accepted)
                      << valueText << QString() << QString();
}

// Here previous is the stored value in the form a user reads, such as -100 for FF9C or 1-6-0 for
// 0160. The value text column stays empty.
void Rejected(const char* name, int number, const QString& stored, const QString& entry,
              const QString& previous, const QString& message, int speed = 3000) {
  QTest::newRow(name) << number << speed << stored << entry << int(EditVerdict::Rejected)
                      << QString() << previous << message;
}

// Checks the entry of the current row against a store holding the row's value.
void VerifyVerdict() {
  QFETCH(int, number);
  QFETCH(int, speed);
  QFETCH(QString, stored);
  QFETCH(QString, entry);
  QFETCH(int, kind);
  QFETCH(QString, valueText);
  QFETCH(QString, previous);
  QFETCH(QString, message);

  // The store is const from here on, so the verdict can depend on nothing but the row's stored
  // text, speed and entry.
  const HeldValue held(number, stored, speed);
  const EditVerdict verdict = held.Check(number, entry);

  QCOMPARE(int(verdict.kind), kind);
  // The value text of a rejected entry is left open. The previous value and message are compared
  // for every kind, which also proves them empty on the other two.
  if (kind != EditVerdict::Rejected) QCOMPARE(FromStd(verdict.valueText), valueText);
  QCOMPARE(FromStd(verdict.previousValue), previous);
  QCOMPARE(FromStd(verdict.message), message);
}

}  // namespace

// QTest runs the function ending in _data first and then calls its partner once for each row. The
// number and digit tables share VerifyVerdict and differ just in their rows.
class TestEditCheck : public QObject {
  Q_OBJECT

 private slots:
  void numberEntries_data();
  void numberEntries();
  void digitEntries_data();
  void digitEntries();
  void pn403ComparesWithItsLowerLimitAtTheCommit_data();
  void pn403ComparesWithItsLowerLimitAtTheCommit();
  void entriesThatAreNotIntegers_data();
  void entriesThatAreNotIntegers();
  void storeEditKeepsTheCopiesInStep_data();
  void storeEditKeepsTheCopiesInStep();
  void parseEntryNumber_data();
  void parseEntryNumber();
};

// A number becomes the four hexadecimal digits of its low 16 bits, negatives in two's complement:
// -3600 is 65536 - 3600 = 61936, or F1F0. Rows on both sides of a limit show that the limits
// themselves are allowed.
void TestEditCheck::numberEntries_data() {
  AddVerdictColumns();

  Unchanged("Pn001 30 over 001E", 1, "001E", "30");
  Rejected("Pn001 31", 1, "001E", "31", "30", kOutOfRange);
  Accepted("Pn001 29", 1, "001E", "29", "001D");
  // The typed zeros are lost because the text is formed from the number 7, not from the
  // characters.
  Accepted("Pn001 leading zeros", 1, "001E", "007", "0007");
  // The comparison is on the text, letter case included.
  Accepted("Pn001 30 over 001e", 1, "001e", "30", "001E");
  // Only the low 16 bits make the text, so 65566 forms 001E as well.
  Unchanged("Pn001 65566 over 001E", 1, "001E", "65566");

  // Equality comes before the limits: a value the drive holds outside them is taken back.
  Unchanged("Pn001 100 over 0064", 1, "0064", "100");
  // The low 16 bits of -1 are FFFF, so the texts match although Pn001 is unsigned.
  Unchanged("Pn001 -1 over FFFF", 1, "FFFF", "-1");
  Unchanged("Pn908 4096 over 1000", 908, "1000", "4096");
  // Once the texts differ the limits count again, and the value handed back is the stored 100,
  // even though it lies above the maximum itself.
  Rejected("Pn001 101 over 0064", 1, "0064", "101", "100", kOutOfRange);

  // FF9C is -100 here because Pn908 is signed; read as unsigned it would be 65436.
  Accepted("Pn908 -3600", 908, "FF9C", "-3600", "F1F0");
  Accepted("Pn908 3600", 908, "FF9C", "3600", "0E10");
  Rejected("Pn908 -3601", 908, "FF9C", "-3601", "-100", kNotAllowed);
  Rejected("Pn908 3601", 908, "FF9C", "3601", "-100", kNotAllowed);

  Accepted("Pn213 5", 213, "0000", "5", "0005");
  Accepted("Pn213 -9999", 213, "0000", "-9999", "D8F1");
  Rejected("Pn213 -10000", 213, "FFFF", "-10000", "-1", kOutOfRange);

  // Pn202 starts at 1 and Pn203 at 0, and both reach the top of the unsigned 16-bit range.
  Accepted("Pn202 65535", 202, "0001", "65535", "FFFF");
  Rejected("Pn202 65536", 202, "0001", "65536", "1", kOutOfRange);
  Rejected("Pn202 0", 202, "0001", "0", "1", kOutOfRange);
  Accepted("Pn203 0", 203, "0001", "0", "0000");
  Accepted("Pn203 65535", 203, "0001", "65535", "FFFF");
  // The limits have to see the whole number. Cut to 16 bits first, 65536 would be 0 and pass, and
  // so would -1 in the next row, as 65535.
  Rejected("Pn203 65536", 203, "FFFF", "65536", "65535", kOutOfRange);
  Rejected("Pn203 -1", 203, "0001", "-1", "1", kOutOfRange);

  // Pn304 and Pn311 take the speed as their limit, on the negative side as well: at 3000, -3000
  // passes and -3001 does not.
  Accepted("Pn304 -3000", 304, "0000", "-3000", "F448");
  Rejected("Pn304 -3001", 304, "0000", "-3001", "0", kOutOfRange);
  Accepted("Pn311 3000", 311, "0000", "3000", "0BB8");
  Rejected("Pn311 3001", 311, "FC18", "3001", "-1000", kOutOfRange);
  Accepted("Pn311 9999 at 9999", 311, "0000", "9999", "270F", 9999);
  Accepted("Pn304 -9999 at 9999", 304, "0000", "-9999", "D8F1", 9999);
  // The same 2001 would pass at 3000, so this row fails if the limit is a fixed number.
  Rejected("Pn304 2001 at 2000", 304, "0000", "2001", "0", kOutOfRange, 2000);

  Rejected("Pn312 30001", 312, "0000", "30001", "0", kOutOfRange);
  Rejected("Pn313 30001", 313, "0000", "30001", "0", kNotAllowed);

  // Pn406 follows the speed at the top only; its lower limit is 0.
  Accepted("Pn406 3000", 406, "0000", "3000", "0BB8");
  Rejected("Pn406 3001", 406, "0000", "3001", "0", kNotAllowed);
  Rejected("Pn406 -1", 406, "0000", "-1", "0", kNotAllowed);
  Accepted("Pn406 9999 at 9999", 406, "0000", "9999", "270F", 9999);
  Rejected("Pn406 2001 at 2000", 406, "0000", "2001", "0", kNotAllowed, 2000);

  // Pn407 runs from the negated speed up to -1, so 0 is refused and the lower limit moves with the
  // speed.
  Rejected("Pn407 0", 407, "FFFF", "0", "-1", kNotAllowed);
  Accepted("Pn407 -1", 407, "FC18", "-1", "FFFF");
  Accepted("Pn407 -3000", 407, "FFFF", "-3000", "F448");
  Rejected("Pn407 -3001", 407, "FFFF", "-3001", "-1", kNotAllowed);
  Rejected("Pn407 -2001 at 2000", 407, "FFFF", "-2001", "-1", kNotAllowed, 2000);

  Accepted("Pn708 3000", 708, "0000", "3000", "0BB8");
  Rejected("Pn708 3001", 708, "0000", "3001", "0", kNotAllowed);

  // 5000 passes at the default speed of 3000, so this maximum does not follow the speed although
  // Pn743 is on sheet 7. Its neighbour Pn744 has a lower one.
  Accepted("Pn743 5000", 743, "0000", "5000", "1388");
  Accepted("Pn743 9999", 743, "0000", "9999", "270F");
  Rejected("Pn743 10000", 743, "0000", "10000", "0", kNotAllowed);
  Rejected("Pn744 5000", 744, "0064", "5000", "100", kNotAllowed);
  Accepted("Pn744 1000", 744, "0064", "1000", "03E8");

  Accepted("Pn985 1000", 985, "0FA0", "1000", "03E8");
  Rejected("Pn985 999", 985, "0FA0", "999", "4000", kNotAllowed);
  Accepted("Pn985 30000", 985, "0FA0", "30000", "7530");
  Rejected("Pn985 30001", 985, "0FA0", "30001", "4000", kNotAllowed);
}

void TestEditCheck::numberEntries() {
  VerifyVerdict();
}

// An entry is a group of fields joined by hyphens, each with a maximum of its own. The parameter's
// rule decides which characters of the value text the fields fill, and the previous value is shown
// in the same shape.
void TestEditCheck::digitEntries_data() {
  AddVerdictColumns();

  // Three fields fill the last three characters, and the first one is 0.
  Accepted("Pn000 1-7-1", 0, "0000", "1-7-1", "0171");
  Rejected("Pn000 1-8-0", 0, "0000", "1-8-0", "0-0-0", kOutOfRange);
  Rejected("Pn000 2-0-0", 0, "0160", "2-0-0", "1-6-0", kOutOfRange);
  Unchanged("Pn000 1-6-0 over 0160", 0, "0160", "1-6-0");
  // Equality before the maxima, as for numbers.
  Unchanged("Pn000 9-9-9 over 0999", 0, "0999", "9-9-9");

  Accepted("Pn200 7-5-1", 200, "0000", "7-5-1", "0751");
  Rejected("Pn200 7-6-0", 200, "0000", "7-6-0", "0-0-0", kOutOfRange);
  Accepted("Pn300 1-1-0", 300, "0000", "1-1-0", "0110");
  // Read as one number, 001 is less than the accepted 110, so this row fails if the fields are not
  // compared one by one.
  Rejected("Pn300 third field above 0", 300, "0110", "0-0-1", "1-1-0", kOutOfRange);
  Rejected("Pn626 1-1-6", 626, "0115", "1-1-6", "1-1-5", kNotAllowed);

  // Pn902 fills the first three characters instead and leaves the last at 0, so 1-3-1 gives 1310
  // and not 0131.
  Accepted("Pn902 1-3-1", 902, "0000", "1-3-1", "1310");
  Rejected("Pn902 2-0-0", 902, "1200", "2-0-0", "1-2-0", kNotAllowed);
  Unchanged("Pn902 1-2-0 over 1200", 902, "1200", "1-2-0");

  // Two fields fill the last two characters.
  Accepted("Pn109 0-3", 109, "0015", "0-3", "0003");
  Rejected("Pn109 1-6", 109, "0015", "1-6", "1-5", kOutOfRange);
  Rejected("Pn109 2-0", 109, "0015", "2-0", "1-5", kOutOfRange);
  Accepted("Pn913 2-2", 913, "0000", "2-2", "0022");
  Rejected("Pn913 3-0", 913, "0012", "3-0", "1-2", kNotAllowed);

  // Four fields take one character each, with no filler.
  Accepted("Pn415 1-0-1-1", 415, "0000", "1-0-1-1", "1011");
  Rejected("Pn415 fourth field 2", 415, "1010", "1-1-1-2", "1-0-1-0", kNotAllowed);
  Rejected("Pn415 first field 2", 415, "1010", "2-0-0-0", "1-0-1-0", kNotAllowed);

  // Two pairs keep the typed digits; number and digit converts its pair to hexadecimal.
  Accepted("Pn512 10-05", 512, "0000", "10-05", "1005");
  Rejected("Pn512 11-00", 512, "0510", "11-00", "05-10", kNotAllowed);
  Rejected("Pn512 10-11", 512, "0510", "10-11", "05-10", kNotAllowed);
  // 46 is 2E in hexadecimal and takes the first three characters, 02E; the digit 1 takes the last.
  Accepted("Pn525 46-1", 525, "0051", "46-1", "02E1");
  Accepted("Pn525 12-1", 525, "0051", "12-1", "00C1");
  Accepted("Pn525 10-0", 525, "0051", "10-0", "00A0");
  // The previous number is shown without padding, 5-1 for 0051, while a typed one needs two
  // characters, as in 05-1 below.
  Rejected("Pn525 47-0", 525, "0051", "47-0", "5-1", kNotAllowed);
  Rejected("Pn525 10-2", 525, "02E1", "10-2", "46-1", kNotAllowed);
  Unchanged("Pn525 05-1 over 0051", 525, "0051", "05-1");
  Accepted("Pn540 24-1", 540, "0000", "24-1", "0181");
  Rejected("Pn540 25-0", 540, "0000", "25-0", "0-0", kNotAllowed);
}

void TestEditCheck::digitEntries() {
  VerifyVerdict();
}

// The maximum stays at 0 in every row while the lower limit changes, so with the limit at 0 the
// single value left is 0.
void TestEditCheck::pn403ComparesWithItsLowerLimitAtTheCommit_data() {
  QTest::addColumn<int>("lowerLimit");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("-3000 as it starts") << -3000 << "-3000" << true;
  QTest::newRow("-3001 below it") << -3000 << "-3001" << false;
  QTest::newRow("0 the maximum") << -3000 << "0" << true;
  QTest::newRow("1 above the maximum") << -3000 << "1" << false;
  QTest::newRow("-1 with the limit at 0") << 0 << "-1" << false;
  QTest::newRow("0 with the limit at 0") << 0 << "0" << true;
  QTest::newRow("-500 with the limit at -500") << -500 << "-500" << true;
}

void TestEditCheck::pn403ComparesWithItsLowerLimitAtTheCommit() {
  QFETCH(int, lowerLimit);
  QFETCH(QString, entry);
  QFETCH(bool, accepted);

  HeldValue held(403, "FF38");  // -200
  // The limit is kept as 16 raw bits, so -500 is stored as FE0C and has to be read back as signed.
  // It is set after the constructor, just before the check that must use it.
  held.store.RuntimeLimits.Pn403Min = static_cast<std::uint16_t>(lowerLimit);
  const EditVerdict verdict = held.Check(403, entry);

  QCOMPARE(verdict.kind, accepted ? EditVerdict::Accepted : EditVerdict::Rejected);
  if (!accepted) {
    QCOMPARE(FromStd(verdict.previousValue), QString("-200"));
    QCOMPARE(FromStd(verdict.message), kNotAllowed);
  }
}

// The error names the entry of a number rule, or the field of a digit rule that failed.
void TestEditCheck::entriesThatAreNotIntegers_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("entry");
  QTest::addColumn<QString>("failing");

  QTest::newRow("decimal point") << 1 << "001E"
                                 << "12.5"
                                 << "12.5";
  QTest::newRow("lone minus") << 1 << "001E"
                              << "-"
                              << "-";
  QTest::newRow("empty") << 1 << "001E"
                         << ""
                         << "";
  QTest::newRow("digit group on a number rule") << 1 << "001E"
                                                << "1-2"
                                                << "1-2";
  // A number too large for 32 bits is a conversion error, while one that is merely too large for
  // the parameter, such as 65536 on Pn202, gets a Rejected verdict.
  QTest::newRow("beyond 32 bits") << 1 << "001E"
                                  << "99999999999"
                                  << "99999999999";
  QTest::newRow("just beyond 32 bits") << 908 << "0000"
                                       << "-2147483649"
                                       << "-2147483649";
  // A sign inside a digit group would pass as 0 and reach the drive as "-010".
  QTest::newRow("signed pair") << 512 << "0000"
                               << "-0-10"
                               << "-0";
  QTest::newRow("signed number of an assignment") << 525 << "0011"
                                                  << "-0-1"
                                                  << "-0";
  // A pair cut short would form a three-character value text.
  QTest::newRow("short second pair") << 512 << "0000"
                                     << "05-1"
                                     << "1";
  // Fields are cut at fixed positions, not at the hyphens: the number is the first two characters,
  // here "5-".
  QTest::newRow("one-digit number of an assignment") << 525 << "0011"
                                                     << "5-1"
                                                     << "5-";
  QTest::newRow("blank middle digit") << 0 << "0000"
                                      << "1- -1"
                                      << " ";
  // The middle digit is the third character, which is the second hyphen here.
  QTest::newRow("missing middle digit") << 0 << "0000"
                                        << "1--1"
                                        << "-";
  // The third digit is looked for at the fifth character. This entry has three characters, so the
  // failing field is empty.
  QTest::newRow("short three-digit entry") << 0 << "0000"
                                           << "1-1"
                                           << "";
  QTest::newRow("blank in a pair") << 512 << "0000"
                                   << "1 -05"
                                   << "1 ";
  QTest::newRow("blank in the number") << 525 << "0051"
                                       << " 5-1"
                                       << " 5";
  QTest::newRow("blank digit after the number") << 525 << "0051"
                                                << "05- "
                                                << " ";
}

void TestEditCheck::entriesThatAreNotIntegers() {
  QFETCH(int, number);
  QFETCH(QString, stored);
  QFETCH(QString, entry);
  QFETCH(QString, failing);

  const HeldValue held(number, stored);
  try {
    held.Check(number, entry);
    // Reached only if Check returned a verdict, which is a failure for every row here.
    QFAIL("no conversion error");
  } catch (const ConversionError& error) {
    // what() holds the full sentence and text() just the failing piece, so both are compared.
    QCOMPARE(QString::fromStdString(error.what()),
             QString("'%1' is not a valid integer value").arg(failing));
    QCOMPARE(FromStd(error.text()), failing);
  }
}

void TestEditCheck::storeEditKeepsTheCopiesInStep_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("valueText");
  QTest::addColumn<QStringList>("digits");
  QTest::addColumn<int>("signedValue");

  // Outside the signed 16-bit range, so it cannot be mistaken for a real value.
  const int none = 99999;
  QTest::newRow("unsigned Pn001") << 1 << "001D" << QStringList() << none;
  QTest::newRow("signed Pn908") << 908 << "F1F0" << QStringList() << -3600;
  QTest::newRow("signed Pn213") << 213 << "D8F1" << QStringList() << -9999;
  // The group holds all four characters, the leading 0 included, unlike the three fields a user
  // types.
  QTest::newRow("digits Pn000") << 0 << "0171" << QStringList{"0", "1", "7", "1"} << none;
  QTest::newRow("digits Pn525") << 525 << "02E1" << QStringList{"0", "2", "E", "1"} << none;
  QTest::newRow("digits Pn902") << 902 << "1310" << QStringList{"1", "3", "1", "0"} << none;
}

void TestEditCheck::storeEditKeepsTheCopiesInStep() {
  QFETCH(int, number);
  QFETCH(QString, valueText);
  QFETCH(QStringList, digits);
  QFETCH(int, signedValue);

  const auto n = static_cast<std::uint16_t>(number);
  ValueStore store{CatalogueValueSets()};
  // The slot starts with a text from the drive, so the marks and copies checked below must come
  // from the entry stored after it.
  store.StoreDriveText(n, "0000");
  store.StoreEnteredText(n, valueText.toStdString());

  QCOMPARE(FromStd(store.Text(n)), valueText);
  QCOMPARE(store.PendingWriteMark(n), std::uint8_t{1});
  QCOMPARE(store.FromDriveMark(n), std::uint8_t{0});
  // An edit marks its own parameter for writing and no other. Numbers without a slot are skipped.
  for (int other = 0; other < 1000; ++other) {
    const auto o = static_cast<std::uint16_t>(other);
    if (o != n && HasSlot(o)) QCOMPARE(store.PendingWriteMark(o), std::uint8_t{0});
  }
  // The copies are dereferenced only where the row expects them; an empty list or 99999 skips the
  // check.
  if (!digits.isEmpty()) {
    QStringList group;
    for (const std::string& c : *store.DigitGroup(n)) group << FromStd(c);
    QCOMPARE(group, digits);
  }
  if (signedValue != 99999) QCOMPARE(int(*store.SignedValue(n)), signedValue);
}

// The accepted form is an optional single minus followed by decimal digits, within 32 bits. The 0
// in the invalid rows is not compared.
void TestEditCheck::parseEntryNumber_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<int>("value");

  QTest::newRow("leading zeros") << "007" << true << 7;
  QTest::newRow("minus zero") << "-0" << true << 0;
  QTest::newRow("negative") << "-3600" << true << -3600;
  QTest::newRow("largest") << "2147483647" << true << 2147483647;
  // Written out as -2147483648 the literal would be wider than int, and QTest would refuse it for
  // an int column.
  QTest::newRow("smallest") << "-2147483648" << true << int(INT32_MIN);
  QTest::newRow("one past largest") << "2147483648" << false << 0;
  QTest::newRow("one past smallest") << "-2147483649" << false << 0;
  QTest::newRow("plus sign") << "+5" << false << 0;
  QTest::newRow("two minus signs") << "--5" << false << 0;
  QTest::newRow("leading blank") << " 5" << false << 0;
  QTest::newRow("trailing blank") << "5 " << false << 0;
  QTest::newRow("hexadecimal") << "0x10" << false << 0;
  QTest::newRow("exponent") << "1e3" << false << 0;
  QTest::newRow("empty") << "" << false << 0;
  QTest::newRow("lone minus") << "-" << false << 0;
}

void TestEditCheck::parseEntryNumber() {
  QFETCH(QString, text);
  QFETCH(bool, valid);
  QFETCH(int, value);

  const std::string entry = text.toStdString();
  if (valid) {
    QCOMPARE(int(ParseEntryNumber(entry)), value);
  } else {
    QVERIFY_THROWS_EXCEPTION(ConversionError, ParseEntryNumber(entry));
  }
}

}  // namespace qalt

// Runs without an application object, so nothing tested here may need an event loop.
QTEST_APPLESS_MAIN(qalt::TestEditCheck)
#include "tst_edit_check.moc"
