// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "values/conversion_error.h"
#include "values/value_store.h"
#include "values/value_text.h"

using qalt::CatalogueValueSets;
using qalt::ConversionError;
using qalt::LimitBound;
using qalt::MonitorReading;
using qalt::RuntimeLimitValue;
using qalt::RuntimeLimitWords;
using qalt::SignedReading;
using qalt::ValueStore;

namespace {

// The ways a parameter's text arrives, each through its own call.
enum class Way { Drive, Entered, File };

// Sends `text` through the store call that belongs to `way`, so one data row can cover all three
// paths. The drive call gets no third argument and so uses its default reading; tests that need
// SignedReading::Keep call StoreDriveText themselves. Whatever the store throws passes through to
// the caller, which the tests of missing slots and of unreadable texts rely on.
void Store(ValueStore& store, Way way, std::uint16_t number, const std::string& text) {
  switch (way) {
    case Way::Drive:
      store.StoreDriveText(number, text);
      return;
    case Way::Entered:
      store.StoreEnteredText(number, text);
      return;
    case Way::File:
      store.StoreFileText(number, text);
      return;
  }
}

// The labels must differ, since they are what keeps apart the rows that a data function adds for
// each way under the same description.
const char* NameOf(Way way) {
  switch (way) {
    case Way::Drive:
      return "drive";
    case Way::Entered:
      return "entered";
    case Way::File:
      return "file";
  }
  // An enum variable may hold a value outside its enumerators, so the function still needs a
  // return after the switch.
  return "";
}

// The tests that run over every way loop over this array, so a new enumerator is tested only once
// it is listed here and handled in Store and NameOf.
constexpr Way kWays[] = {Way::Drive, Way::Entered, Way::File};

// The drive's digit-coded parameters and those it shows as signed numbers, as its documentation
// lists them.
constexpr int kDigitGroupCount = 31;
constexpr int kSignedValueCount = 33;

// Every parameter number that has a slot, in ascending order.
std::vector<std::uint16_t> SlotNumbers() {
  std::vector<std::uint16_t> numbers;
  // Sheet 3 with index 4 gives 304. Numbers between a sheet's last slot and the next hundred are
  // left out, because the store throws for them. Tests compare lists built in this order with
  // ascending lists, so the order matters.
  for (int sheet = 0; sheet < qalt::kSheetCount; ++sheet) {
    for (int index = 0; index < qalt::kSheetSlotCount[sheet]; ++index) {
      numbers.push_back(static_cast<std::uint16_t>(sheet * 100 + index));
    }
  }
  return numbers;
}

// Every parameter whose pending-write mark is set.
std::vector<int> MarkedParameters(const ValueStore& store) {
  std::vector<int> marked;
  for (const std::uint16_t number : SlotNumbers()) {
    // PendingWriteMark throws for a number without a slot, which is why the walk goes over
    // SlotNumbers and not over a plain range of numbers.
    if (store.PendingWriteMark(number) != 0) marked.push_back(number);
  }
  return marked;
}

// Every (sheet, index) of a sheet slot whose text equals `text`, and -1 with the item of every
// monitor item whose text does.
std::vector<std::pair<int, int>> FindText(const ValueStore& store, const std::string& text) {
  std::vector<std::pair<int, int>> found;
  for (int sheet = 0; sheet < qalt::kSheetCount; ++sheet) {
    // The span looks into the store's own strings without copying them, so it is valid only while
    // the store lives.
    const std::span<const std::string> texts = store.SheetTexts(sheet);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] == text) found.emplace_back(sheet, static_cast<int>(i));
    }
  }
  // No sheet has the number -1, so a monitor item cannot be taken for a slot. A parameter's text
  // that leaked into a monitor item would show as an extra pair in the result.
  for (int item = 0; item < qalt::kMonitorItemCount; ++item) {
    if (store.MonitorText(item) == text) found.emplace_back(-1, item);
  }
  return found;
}

// A parameter without a digit group gives an empty list. One with a group gives an entry per
// character position, even where the text was too short to fill it: an empty text yields four
// empty strings.
QStringList DigitsOf(const ValueStore& store, std::uint16_t number) {
  QStringList digits;
  if (const qalt::DigitGroupTexts* group = store.DigitGroup(number)) {
    for (const std::string& digit : *group) digits << QString::fromStdString(digit);
  }
  return digits;
}

// The signed number of every parameter that has one.
std::vector<std::int16_t> SignedNumbers(const ValueStore& store) {
  std::vector<std::int16_t> numbers;
  for (const std::uint16_t number : SlotNumbers()) {
    // The condition asks whether there is a value, not whether it is nonzero. A fresh store
    // therefore yields a zero for each signed parameter, and the tests count on those zeros.
    if (const auto value = store.SignedValue(number)) numbers.push_back(*value);
  }
  return numbers;
}

QString ErrorMessage(const std::exception& error) {
  return QString::fromStdString(error.what());
}

}  // namespace

class TestValueStore : public QObject {
  Q_OBJECT

 private slots:
  void parameterSlot_data();
  void parameterSlot();
  void sheetsHoldTheirSlotCounts();
  void numberWithoutSlot_data();
  void numberWithoutSlot();
  void monitorItem_data();
  void monitorItem();
  void sheetTextsRejectUnknownSheet();

  void marksFollowWhereTheTextCameFrom_data();
  void marksFollowWhereTheTextCameFrom();

  void digitCodedParametersKeepTheirOwnCharacters();
  void storedTextIsSplit_data();
  void storedTextIsSplit();

  void signedParametersKeepTheirOwnNumbers();
  void keepsTheDerivedCopiesItIsGiven();
  void derivedParameterWithoutSlot_data();
  void derivedParameterWithoutSlot();
  void storedTextIsDecoded_data();
  void storedTextIsDecoded();
  void otherNumbersLeaveSignedNumbersAlone();
  void textThatIsNoNumberThrowsOnceStored_data();
  void textThatIsNoNumberThrowsOnceStored();
  void driveTextMayKeepTheSignedNumber();
  void noneKeepsTheSignedNumber_data();
  void noneKeepsTheSignedNumber();

  void clearPendingWrites_data();
  void clearPendingWrites();

  void storedMonitorTextIsDecoded_data();
  void storedMonitorTextIsDecoded();
  void monitorTextThatIsNoNumberKeepsTheWord();

  void applyMaxSpeed_data();
  void applyMaxSpeed();
  void runtimeLimitValue_data();
  void runtimeLimitValue();
};

void TestValueStore::parameterSlot_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("index");

  for (int sheet = 0; sheet < qalt::kSheetCount; ++sheet) {
    // The count is one more than the last index. First and last slot are the places where a wrong
    // offset between neighbouring sheets would show.
    const int last = qalt::kSheetSlotCount[sheet] - 1;
    QTest::addRow("Pn%d00", sheet) << sheet * 100 << sheet << 0;
    QTest::addRow("Pn%d, the sheet's last", sheet * 100 + last)
        << sheet * 100 + last << sheet << last;
  }
}

// A parameter's text sits in its own sheet's slot and nowhere else, and its pending mark is its
// own: storing one parameter changes no other.
void TestValueStore::parameterSlot() {
  QFETCH(int, number);
  QFETCH(int, sheet);
  QFETCH(int, index);

  ValueStore store{CatalogueValueSets()};
  const auto parameter = static_cast<std::uint16_t>(number);
  store.StoreEnteredText(parameter, "ABCD");

  const std::vector<std::pair<int, int>> expected = {{sheet, index}};
  QCOMPARE(FindText(store, "ABCD"), expected);
  QCOMPARE(&store.SheetTexts(sheet)[index], &store.Text(parameter));
  QCOMPARE(MarkedParameters(store), std::vector<int>{number});
}

// A mix-up of the arrays behind two sheets shows as a wrong size: every sheet has its own.
void TestValueStore::sheetsHoldTheirSlotCounts() {
  const ValueStore store{CatalogueValueSets()};
  std::set<int> sizes;
  for (int sheet = 0; sheet < qalt::kSheetCount; ++sheet) {
    QCOMPARE(int(store.SheetTexts(sheet).size()), qalt::kSheetSlotCount[sheet]);
    sizes.insert(qalt::kSheetSlotCount[sheet]);
  }
  QCOMPARE(int(sizes.size()), qalt::kSheetCount);
  QCOMPARE(int(SlotNumbers().size()), qalt::kPendingWriteCount);
}

// The rows take numbers in the gap after a sheet's last slot, such as 541 before sheet 6 begins at
// 600, and numbers beyond the last sheet.
void TestValueStore::numberWithoutSlot_data() {
  QTest::addColumn<int>("number");

  QTest::newRow("past sheet 0") << 4;
  QTest::newRow("past sheet 1") << 121;
  QTest::newRow("past sheet 3") << 342;
  QTest::newRow("past sheet 5") << 541;
  QTest::newRow("past sheet 8") << 870;
  QTest::newRow("past sheet 9") << 989;
  QTest::newRow("no sheet 10") << 1000;
  QTest::newRow("no sheet at all") << int(qalt::kNoSheet);
}

// Nothing is stored for a number without a slot, whichever way its text comes.
void TestValueStore::numberWithoutSlot() {
  QFETCH(int, number);

  ValueStore store{CatalogueValueSets()};
  const auto parameter = static_cast<std::uint16_t>(number);
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.Text(parameter));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.PendingWriteMark(parameter));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.FromDriveMark(parameter));
  for (const Way way : kWays) {
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, Store(store, way, parameter, "ABCD"));
  }
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.MarkWrittenToDrive(parameter));
  QVERIFY(FindText(store, "ABCD").empty());
  QVERIFY(MarkedParameters(store).empty());
}

void TestValueStore::monitorItem_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<bool>("exists");

  // Items run from 0 to 22; -1 and 23 are their direct neighbours on either side.
  QTest::newRow("first") << 0 << true;
  QTest::newRow("last") << 22 << true;
  QTest::newRow("below") << -1 << false;
  QTest::newRow("above") << 23 << false;
}

void TestValueStore::monitorItem() {
  QFETCH(int, item);
  QFETCH(bool, exists);

  ValueStore store{CatalogueValueSets()};
  if (!exists) {
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.MonitorText(item));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             store.StoreMonitorText(item, "ABCD", MonitorReading::Decode));
    return;
  }
  store.StoreMonitorText(item, "ABCD", MonitorReading::Keep);
  const std::vector<std::pair<int, int>> expected = {{-1, item}};
  QCOMPARE(FindText(store, "ABCD"), expected);
}

void TestValueStore::sheetTextsRejectUnknownSheet() {
  ValueStore store{CatalogueValueSets()};
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.SheetTexts(-1));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.SheetTexts(10));
}

namespace {
// Apart from the three ways in Way, this has WrittenToDrive, which changes the marks without
// bringing a text. The data table carries the value as an int and the test casts it back.
enum class Arrival { Drive, Entered, File, WrittenToDrive };
}

void TestValueStore::marksFollowWhereTheTextCameFrom_data() {
  QTest::addColumn<int>("arrival");
  QTest::addColumn<int>("pendingBefore");
  QTest::addColumn<int>("fromDriveBefore");
  QTest::addColumn<int>("pending");
  QTest::addColumn<int>("fromDrive");

  for (const int pending : {0, 1}) {
    for (const int fromDrive : {0, 1}) {
      // An entry is never the drive's text as well.
      if (pending == 1 && fromDrive == 1) continue;
      const auto row = [&](const char* name, Arrival arrival, int pendingAfter,
                           int fromDriveAfter) {
        QTest::addRow("%s, marks %d %d before", name, pending, fromDrive)
            << int(arrival) << pending << fromDrive << pendingAfter << fromDriveAfter;
      };
      // A read replaces an entry the drive had not accepted: its mark goes, or the drive's own
      // text would later be written back as if the user had typed it. (An entry typed while the
      // read ran is kept when the read's results are merged.)
      row("read from the drive", Arrival::Drive, 0, 1);
      row("entered", Arrival::Entered, 1, 0);
      // A file's value is the drive's only once the upload writes it.
      row("held by a file", Arrival::File, pending, 0);
      row("written to the drive", Arrival::WrittenToDrive, 0, 1);
    }
  }
}

void TestValueStore::marksFollowWhereTheTextCameFrom() {
  QFETCH(int, arrival);
  QFETCH(int, pendingBefore);
  QFETCH(int, fromDriveBefore);
  QFETCH(int, pending);
  QFETCH(int, fromDrive);
  constexpr std::uint16_t n = 305;

  ValueStore store{CatalogueValueSets()};
  if (pendingBefore == 1) store.StoreEnteredText(n, "0001");
  if (fromDriveBefore == 1) store.StoreDriveText(n, "0001");
  QCOMPARE(int(store.PendingWriteMark(n)), pendingBefore);
  QCOMPARE(int(store.FromDriveMark(n)), fromDriveBefore);

  switch (Arrival(arrival)) {
    case Arrival::Drive:
      store.StoreDriveText(n, "00C8");
      break;
    case Arrival::Entered:
      store.StoreEnteredText(n, "00C8");
      break;
    case Arrival::File:
      store.StoreFileText(n, "00C8");
      break;
    case Arrival::WrittenToDrive:
      store.MarkWrittenToDrive(n);
      break;
  }

  QCOMPARE(int(store.PendingWriteMark(n)), pending);
  QCOMPARE(int(store.FromDriveMark(n)), fromDrive);
  // The marks are the parameter's own.
  QCOMPARE(int(MarkedParameters(store).size()), pending);
}

// Storing each parameter's own number as its text, every digit group holds exactly the
// characters of its own parameter, and the digit-coded parameters are these.
void TestValueStore::digitCodedParametersKeepTheirOwnCharacters() {
  ValueStore store{CatalogueValueSets()};
  for (const std::uint16_t number : SlotNumbers()) {
    store.StoreFileText(number, qalt::ValueTextFromNumber(number));
  }
  std::vector<int> digitCoded;
  std::set<int> groups;
  for (const std::uint16_t number : SlotNumbers()) {
    const qalt::DigitGroupTexts* group = store.DigitGroup(number);
    const std::optional<int> index = store.DigitGroupIndex(number);
    QCOMPARE(group != nullptr, index.has_value());
    if (!group) continue;
    digitCoded.push_back(number);
    groups.insert(*index);
    QCOMPARE(DigitsOf(store, number).join(""), QString::fromStdString(store.Text(number)));
  }
  const std::vector<int> documented = {0,   109, 114, 200, 300, 400, 415, 500, 512, 525, 526,
                                       527, 528, 529, 530, 531, 532, 533, 534, 535, 536, 537,
                                       538, 539, 540, 602, 626, 700, 902, 909, 913};
  QCOMPARE(digitCoded, documented);
  // Each has a group of its own.
  QCOMPARE(int(groups.size()), kDigitGroupCount);
  QCOMPARE(*groups.begin(), 0);
  QCOMPARE(*groups.rbegin(), kDigitGroupCount - 1);
  QCOMPARE(store.DigitGroupIndex(999), std::nullopt);
}

void TestValueStore::storedTextIsSplit_data() {
  QTest::addColumn<int>("way");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("digits");

  for (const Way way : kWays) {
    const auto row = [&](const char* name, int number, const char* text,
                         const QStringList& digits) {
      QTest::addRow("%s: %s", NameOf(way), name) << int(way) << number << text << digits;
    };
    // A group has four places. Characters are copied as they are, lower case and "None" included;
    // a shorter text leaves empty strings at the end, and whatever follows the fourth character is
    // left out of the group.
    row("Pn000 0171", 0, "0171", {"0", "1", "7", "1"});
    row("Pn913 lower case kept", 913, "00ab", {"0", "0", "a", "b"});
    row("Pn525 None", 525, "None", {"N", "o", "n", "e"});
    row("Pn512 short text", 512, "12", {"1", "2", "", ""});
    row("Pn540 empty text", 540, "", {"", "", "", ""});
    row("Pn602 long text", 602, "123456", {"1", "2", "3", "4"});
  }
}

// Stored twice, so that characters left over from an earlier, longer text would show.
void TestValueStore::storedTextIsSplit() {
  QFETCH(int, way);
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(QStringList, digits);

  ValueStore store{CatalogueValueSets()};
  const auto parameter = static_cast<std::uint16_t>(number);
  Store(store, Way(way), parameter, "7777");
  Store(store, Way(way), parameter, text.toStdString());

  QCOMPARE(store.Text(parameter), text.toStdString());
  QCOMPARE(DigitsOf(store, parameter), digits);
}

// Storing "FFFF" everywhere, exactly the documented parameters read -1, each from an entry of
// its own.
void TestValueStore::signedParametersKeepTheirOwnNumbers() {
  ValueStore store{CatalogueValueSets()};
  for (const std::uint16_t number : SlotNumbers()) store.StoreFileText(number, "FFFF");
  std::vector<int> signedParameters;
  std::set<int> entries;
  for (const std::uint16_t number : SlotNumbers()) {
    const std::optional<std::int16_t> value = store.SignedValue(number);
    const std::optional<int> entry = store.SignedValueIndex(number);
    QCOMPARE(value.has_value(), entry.has_value());
    if (!value) continue;
    QCOMPARE(*value, std::int16_t{-1});
    signedParameters.push_back(number);
    entries.insert(*entry);
  }
  const std::vector<int> documented = {213, 304, 305, 306, 307, 308, 309, 310, 311, 403, 407,
                                       502, 504, 506, 508, 509, 510, 511, 908, 931, 932, 933,
                                       943, 949, 952, 953, 955, 956, 958, 959, 961, 962, 977};
  QCOMPARE(signedParameters, documented);
  QCOMPARE(int(entries.size()), kSignedValueCount);
  QCOMPARE(*entries.begin(), 0);
  QCOMPARE(*entries.rbegin(), kSignedValueCount - 1);
}

// The store splits and decodes the parameters it is given and no other, and its copies keep
// them: here Pn100 as digit-coded and Pn101 as signed.
void TestValueStore::keepsTheDerivedCopiesItIsGiven() {
  const qalt::DerivedValueSets sets{.digitGroups = {100}, .signedValues = {101}};
  ValueStore store{sets};
  store.StoreDriveText(100, "0171");
  store.StoreDriveText(101, "FC18");
  store.StoreDriveText(0, "0171");
  store.StoreDriveText(304, "12G4");  // not a number, yet no entry reads it

  QCOMPARE(DigitsOf(store, 100), (QStringList{"0", "1", "7", "1"}));
  QCOMPARE(store.SignedValue(101), std::optional<std::int16_t>(-1000));
  QVERIFY(!store.DigitGroup(0));
  QCOMPARE(store.SignedValue(304), std::nullopt);
  QVERIFY_THROWS_EXCEPTION(ConversionError, store.StoreDriveText(101, "12G4"));
  const ValueStore copy = store;
  QCOMPARE(&copy.Derived(), &sets);
  QCOMPARE(copy.SignedValue(101), std::optional<std::int16_t>(-1000));
  QCOMPARE(DigitsOf(copy, 100), (QStringList{"0", "1", "7", "1"}));
}

void TestValueStore::derivedParameterWithoutSlot_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<bool>("signedValue");
  for (const bool signedValue : {false, true}) {
    const char* kind = signedValue ? "signed" : "digit-coded";
    QTest::addRow("%s past sheet 0", kind) << 4 << signedValue;
    QTest::addRow("%s past sheet 8", kind) << 870 << signedValue;
    QTest::addRow("%s past sheet 9", kind) << 989 << signedValue;
    QTest::addRow("%s no sheet 10", kind) << 1000 << signedValue;
  }
}

// A derived copy of a parameter without a text would throw at every store: such sets are refused
// at once, naming the number.
void TestValueStore::derivedParameterWithoutSlot() {
  QFETCH(int, number);
  QFETCH(bool, signedValue);
  const auto parameter = static_cast<std::uint16_t>(number);
  qalt::DerivedValueSets sets;
  (signedValue ? sets.signedValues : sets.digitGroups) = {0, parameter};
  try {
    const ValueStore store{sets};
    QFAIL("sets accepted");
  } catch (const std::invalid_argument& error) {
    QVERIFY(ErrorMessage(error).contains(QString::fromStdString(qalt::ParameterName(parameter))));
  }
}

void TestValueStore::storedTextIsDecoded_data() {
  QTest::addColumn<int>("way");
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");

  for (const Way way : kWays) {
    const auto row = [&](const char* name, int number, const char* text, int value) {
      QTest::addRow("%s: %s", NameOf(way), name) << int(way) << number << text << value;
    };
    // "FC18" is 64536 as an unsigned word; less 65536 that is -1000. The next two rows are the
    // ends of the 16-bit signed range.
    row("Pn304 FC18", 304, "FC18", -1000);
    row("Pn213 lowest", 213, "8000", -32768);
    row("Pn977 highest", 977, "7FFF", 32767);
    row("Pn511 lower case", 511, "ffff", -1);
    row("Pn403 positive", 403, "07D0", 2000);
  }
}

// The decoded number lands in the parameter's own entry and nowhere else.
void TestValueStore::storedTextIsDecoded() {
  QFETCH(int, way);
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(int, value);

  ValueStore store{CatalogueValueSets()};
  const auto parameter = static_cast<std::uint16_t>(number);
  Store(store, Way(way), parameter, text.toStdString());

  QCOMPARE(store.SignedValue(parameter), std::optional<std::int16_t>(value));
  const std::vector<std::int16_t> numbers = SignedNumbers(store);
  QCOMPARE(int(std::count(numbers.begin(), numbers.end(), std::int16_t{0})), kSignedValueCount - 1);
}

// Parameters without a signed number, "None" and all, touch no entry.
void TestValueStore::otherNumbersLeaveSignedNumbersAlone() {
  for (const Way way : kWays) {
    ValueStore store{CatalogueValueSets()};
    Store(store, way, 100, "FC18");
    Store(store, way, 101, "None");
    Store(store, way, 102, "12G4");  // not a number, yet no entry reads it
    QCOMPARE(SignedNumbers(store), std::vector<std::int16_t>(kSignedValueCount, 0));
    QCOMPARE(store.SignedValue(100), std::nullopt);
  }
}

// "None" is not among these texts: the store accepts it without an error, as
// noneKeepsTheSignedNumber checks.
void TestValueStore::textThatIsNoNumberThrowsOnceStored_data() {
  QTest::addColumn<int>("way");
  QTest::addColumn<QString>("text");

  for (const Way way : kWays) {
    QTest::addRow("%s: never read", NameOf(way)) << int(way) << "";
    QTest::addRow("%s: malformed reply", NameOf(way)) << int(way) << "12G4";
  }
}

// A text that is no number names itself in the error, and the signed number keeps its earlier
// value; the text and its digit group are stored by then, as a refresh stopping there left them.
void TestValueStore::textThatIsNoNumberThrowsOnceStored() {
  QFETCH(int, way);
  QFETCH(QString, text);

  ValueStore store{CatalogueValueSets()};
  Store(store, Way(way), 304, "FC18");
  Store(store, Way(way), 300, "0110");
  try {
    Store(store, Way(way), 304, text.toStdString());
    QFAIL("bad text accepted");
  } catch (const ConversionError& error) {
    QCOMPARE(ErrorMessage(error), "'" + text + "' is not a valid integer value");
  }
  QCOMPARE(store.Text(304), text.toStdString());
  QCOMPARE(store.SignedValue(304), std::optional<std::int16_t>(-1000));
  // A digit-coded parameter has no signed number: its text never throws.
  Store(store, Way(way), 300, text.toStdString());
  QCOMPARE(DigitsOf(store, 300).join(""), text.left(4));
}

// What the sheet refresh of a sheet without signed readings, and Save, ask for.
void TestValueStore::driveTextMayKeepTheSignedNumber() {
  ValueStore store{CatalogueValueSets()};
  store.StoreDriveText(304, "FC18");
  store.StoreDriveText(304, "0064", SignedReading::Keep);
  QCOMPARE(store.Text(304), std::string("0064"));
  QCOMPARE(store.SignedValue(304), std::optional<std::int16_t>(-1000));
  store.StoreDriveText(304, "#?Z!", SignedReading::Keep);
  QCOMPARE(store.Text(304), std::string("#?Z!"));
  QCOMPARE(store.FromDriveMark(304), std::uint8_t{1});
  store.StoreDriveText(300, "0110", SignedReading::Keep);
  QCOMPARE(DigitsOf(store, 300), (QStringList{"0", "1", "1", "0"}));
}

void TestValueStore::noneKeepsTheSignedNumber_data() {
  QTest::addColumn<int>("way");
  for (const Way way : kWays) QTest::newRow(NameOf(way)) << int(way);
}

// "None" is the drive saying it lacks the parameter: the entry keeps its number, nothing fails.
void TestValueStore::noneKeepsTheSignedNumber() {
  QFETCH(int, way);
  ValueStore store{CatalogueValueSets()};
  Store(store, Way(way), 304, "FC18");
  Store(store, Way(way), 304, "None");
  QCOMPARE(store.Text(304), std::string("None"));
  QCOMPARE(store.SignedValue(304), std::optional<std::int16_t>(-1000));
}

void TestValueStore::clearPendingWrites_data() {
  QTest::addColumn<int>("sheet");

  for (int sheet = 0; sheet < qalt::kSheetCount; ++sheet) QTest::addRow("sheet %d", sheet) << sheet;
  // For these two the call must neither throw nor clear a mark, whereas SheetTexts throws for an
  // unknown sheet.
  QTest::newRow("no sheet 10") << 10;
  QTest::newRow("no sheet at all") << int(qalt::kNoSheet);
}

// Only the sheet's own marks are cleared; marks of every other sheet stay.
void TestValueStore::clearPendingWrites() {
  QFETCH(int, sheet);

  ValueStore store{CatalogueValueSets()};
  for (const std::uint16_t number : SlotNumbers()) store.StoreEnteredText(number, "0001");
  store.ClearPendingWrites(static_cast<std::uint16_t>(sheet));

  for (const std::uint16_t number : SlotNumbers()) {
    const bool cleared = qalt::SheetOf(number) == sheet;
    QVERIFY2(store.PendingWriteMark(number) == (cleared ? 0 : 1),
             qPrintable(QString::fromStdString(qalt::ParameterName(number))));
  }
}

void TestValueStore::storedMonitorTextIsDecoded_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("word");

  QTest::newRow("first item negative") << 0 << "FC18" << -1000;
  QTest::newRow("last item") << 22 << "7FFF" << 32767;
  QTest::newRow("lower case") << 12 << "ffff" << -1;
}

// The word lands in the item's own entry; an item stored without decoding keeps its word.
void TestValueStore::storedMonitorTextIsDecoded() {
  QFETCH(int, item);
  QFETCH(QString, text);
  QFETCH(int, word);

  ValueStore store{CatalogueValueSets()};
  store.StoreMonitorText(item, text.toStdString(), MonitorReading::Decode);
  decltype(store.MonitorWords) expected{};
  expected[item] = static_cast<std::int16_t>(word);
  QCOMPARE(store.MonitorWords, expected);

  store.StoreMonitorText(item, "0001", MonitorReading::Keep);
  QCOMPARE(store.MonitorText(item), std::string("0001"));
  QCOMPARE(store.MonitorWords, expected);
}

// The page shows the text as it came; the word keeps its last number.
void TestValueStore::monitorTextThatIsNoNumberKeepsTheWord() {
  ValueStore store{CatalogueValueSets()};
  store.StoreMonitorText(3, "0010", MonitorReading::Decode);
  for (const char* text : {"None", "#?Z!", ""}) {
    store.StoreMonitorText(3, text, MonitorReading::Decode);
    QCOMPARE(store.MonitorText(3), std::string(text));
    QCOMPARE(store.MonitorWords[3], std::int16_t{16});
  }
}

void TestValueStore::applyMaxSpeed_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<uint>("n");
  QTest::addColumn<uint>("speedMin");  // each of Pn304 to Pn311
  QTest::addColumn<uint>("speedMax");
  QTest::addColumn<uint>("pn406Max");
  QTest::addColumn<uint>("pn407Min");
  QTest::addColumn<uint>("pn708Max");

  // -3000 as a 16-bit word is 62536.
  QTest::newRow("sheet 3: speed limits") << 3 << 3000u << 62536u << 3000u << 0u << 0u << 0u;
  QTest::newRow("sheet 4: Pn406 and Pn407") << 4 << 3000u << 0u << 0u << 3000u << 62536u << 0u;
  QTest::newRow("sheet 7: Pn708") << 7 << 3000u << 0u << 0u << 0u << 0u << 3000u;
  // The Min is the negated speed cut to 16 bits: 65536 - 65535 = 1.
  QTest::newRow("sheet 3: largest word") << 3 << 65535u << 1u << 65535u << 0u << 0u << 0u;
  // Sheets without derived limits leave every word at its initial zero.
  QTest::newRow("sheet 0: none") << 0 << 3000u << 0u << 0u << 0u << 0u << 0u;
  QTest::newRow("sheet 5: none") << 5 << 3000u << 0u << 0u << 0u << 0u << 0u;
  QTest::newRow("sheet 9: none") << 9 << 3000u << 0u << 0u << 0u << 0u << 0u;
}

// Each sheet sets only its own limits, and the Min of Pn403 is never derived.
void TestValueStore::applyMaxSpeed() {
  QFETCH(int, sheet);
  QFETCH(uint, n);
  QFETCH(uint, speedMin);
  QFETCH(uint, speedMax);
  QFETCH(uint, pn406Max);
  QFETCH(uint, pn407Min);
  QFETCH(uint, pn708Max);

  RuntimeLimitWords limits;
  limits.ApplyMaxSpeed(sheet, static_cast<std::uint16_t>(n));

  for (std::size_t i = 0; i < 8; ++i) {
    QCOMPARE(limits.Pn304To311Min[i], speedMin);
    QCOMPARE(limits.Pn304To311Max[i], speedMax);
  }
  QCOMPARE(limits.Pn406Max, pn406Max);
  QCOMPARE(limits.Pn407Min, pn407Min);
  QCOMPARE(limits.Pn708Max, pn708Max);
  // This Min holds -3000, the word 62536, before and after the call. With n = 3000 a derived Min
  // would look the same, so the row with 65535 is the one that can tell: there a derived Min would
  // be 1.
  QCOMPARE(limits.Pn403Min, std::uint16_t(-3000));
}

void TestValueStore::runtimeLimitValue_data() {
  QTest::addColumn<uint>("n");
  QTest::addColumn<int>("number");
  QTest::addColumn<bool>("isMax");
  QTest::addColumn<bool>("isRuntime");
  QTest::addColumn<int>("value");

  QTest::newRow("Pn304 Min") << 3000u << 304 << false << true << -3000;
  QTest::newRow("Pn311 Max") << 3000u << 311 << true << true << 3000;
  QTest::newRow("Pn406 Max") << 3000u << 406 << true << true << 3000;
  QTest::newRow("Pn407 Min") << 3000u << 407 << false << true << -3000;
  QTest::newRow("Pn708 Max") << 3000u << 708 << true << true << 3000;
  // A derived Min would read -9999 here.
  QTest::newRow("Pn403 Min is not derived") << 9999u << 403 << false << true << -3000;
  // A word above 32767 reads differently by bound: the two unsigned ones keep it whole.
  QTest::newRow("Pn406 Max reads unsigned") << 40000u << 406 << true << true << 40000;
  QTest::newRow("Pn708 Max reads unsigned") << 40000u << 708 << true << true << 40000;
  // 40000 - 65536 = -25536.
  QTest::newRow("Pn304 Max reads signed") << 40000u << 304 << true << true << -25536;
  // Where isRuntime is false, the 0 only fills the column and is not compared. A parameter may
  // have a runtime limit on one side only: Pn403 and Pn407 have just the Min, Pn406 just the Max.
  QTest::newRow("Pn403 Max is fixed") << 3000u << 403 << true << false << 0;
  QTest::newRow("Pn406 Min is fixed") << 3000u << 406 << false << false << 0;
  QTest::newRow("Pn407 Max is fixed") << 3000u << 407 << true << false << 0;
  // The first number after the range Pn304 to Pn311.
  QTest::newRow("Pn312 has none") << 3000u << 312 << true << false << 0;
}

void TestValueStore::runtimeLimitValue() {
  QFETCH(uint, n);
  QFETCH(int, number);
  QFETCH(bool, isMax);
  QFETCH(bool, isRuntime);
  QFETCH(int, value);
  RuntimeLimitWords limits;
  // ApplyMaxSpeed sets only the limits of the sheet it is given, so all three sheets that have
  // some are applied before the lookup.
  for (const int sheet : {3, 4, 7}) limits.ApplyMaxSpeed(sheet, static_cast<std::uint16_t>(n));

  const std::optional<std::int32_t> got = RuntimeLimitValue(
      limits, static_cast<std::uint16_t>(number), isMax ? LimitBound::Max : LimitBound::Min);

  QCOMPARE(got.has_value(), isRuntime);
  // An empty optional must not be dereferenced, so the value is compared only where one is
  // expected.
  if (isRuntime) QCOMPARE(*got, value);
}

// Supplies a main function that needs no window system. The .moc file is included below because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestValueStore)
#include "tst_value_store.moc"
