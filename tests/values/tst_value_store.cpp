#include <QtTest>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "values/conversion_error.h"
#include "values/value_store.h"

using qalt::ConversionError;
using qalt::LimitBound;
using qalt::RuntimeLimitValue;
using qalt::RuntimeLimitWords;
using qalt::stPM_STRING_SHEET;
using qalt::ValueStore;

namespace {

// Every (field, element) of the record whose text equals `text`, field 0 to 9 being the sheets in
// declaration order and 10 the monitor items. Listed by hand so that a mix-up of fields shows.
std::vector<std::pair<int, int>> FindText(const stPM_STRING_SHEET& texts, const std::string& text) {
  std::vector<std::pair<int, int>> found;
  const auto scan = [&](int field, const auto& array) {
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (array[i] == text) found.emplace_back(field, static_cast<int>(i));
    }
  };
  scan(0, texts.Pn0xx);
  scan(1, texts.Pn1xx);
  scan(2, texts.Pn2xx);
  scan(3, texts.Pn3xx);
  scan(4, texts.Pn4xx);
  scan(5, texts.Pn5xx);
  scan(6, texts.Pn6xx);
  scan(7, texts.Pn7xx);
  scan(8, texts.Pn8xx);
  scan(9, texts.Pn9xx);
  scan(10, texts.MonitorItems);
  return found;
}

std::vector<int> MarkedSlots(const ValueStore& store) {
  std::vector<int> marked;
  for (std::size_t i = 0; i < store.PendingWrite.size(); ++i) {
    if (store.PendingWrite[i] != 0) marked.push_back(static_cast<int>(i));
  }
  return marked;
}

bool AllDigitTextsEmpty(const ValueStore& store) {
  return std::all_of(store.DigitTexts.Groups.begin(), store.DigitTexts.Groups.end(),
                     [](const auto& group) {
                       return std::all_of(group.begin(), group.end(),
                                          [](const std::string& text) { return text.empty(); });
                     });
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
  void numberWithoutSlot_data();
  void numberWithoutSlot();
  void monitorItem_data();
  void monitorItem();
  void sheetTextsRejectUnknownSheet();

  void digitGroupIndex_data();
  void digitGroupIndex();
  void splitDigits_data();
  void splitDigits();
  void splitDigitsIgnoresOtherNumbers_data();
  void splitDigitsIgnoresOtherNumbers();

  void signedValueIndex_data();
  void signedValueIndex();
  void decodeSignedValue_data();
  void decodeSignedValue();
  void decodeSignedValueIgnoresOtherNumbers();
  void decodeSignedValueRejectsBadText_data();
  void decodeSignedValueRejectsBadText();
  void decodeSignedValueLeavesNoneAlone();

  void clearPendingWrites_data();
  void clearPendingWrites();

  void decodeMonitorWord_data();
  void decodeMonitorWord();
  void decodeMonitorWordRejectsBadText();

  void applyMaxSpeed_data();
  void applyMaxSpeed();
  void runtimeLimitValue_data();
  void runtimeLimitValue();
};

void TestValueStore::parameterSlot_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("index");
  QTest::addColumn<int>("markIndex");  // position in the flat PendingWrite array

  QTest::newRow("Pn000") << 0 << 0 << 0 << 0;
  QTest::newRow("Pn003") << 3 << 0 << 3 << 3;
  QTest::newRow("Pn100") << 100 << 1 << 0 << 4;
  QTest::newRow("Pn120") << 120 << 1 << 20 << 24;
  QTest::newRow("Pn200") << 200 << 2 << 0 << 25;
  QTest::newRow("Pn213") << 213 << 2 << 13 << 38;
  QTest::newRow("Pn300") << 300 << 3 << 0 << 39;
  QTest::newRow("Pn341") << 341 << 3 << 41 << 80;
  QTest::newRow("Pn400") << 400 << 4 << 0 << 81;
  QTest::newRow("Pn415") << 415 << 4 << 15 << 96;
  QTest::newRow("Pn500") << 500 << 5 << 0 << 97;
  QTest::newRow("Pn540") << 540 << 5 << 40 << 137;
  QTest::newRow("Pn600") << 600 << 6 << 0 << 138;
  QTest::newRow("Pn633") << 633 << 6 << 33 << 171;
  QTest::newRow("Pn700") << 700 << 7 << 0 << 172;
  QTest::newRow("Pn749") << 749 << 7 << 49 << 221;
  QTest::newRow("Pn800") << 800 << 8 << 0 << 222;
  QTest::newRow("Pn869") << 869 << 8 << 69 << 291;
  QTest::newRow("Pn900") << 900 << 9 << 0 << 292;
  QTest::newRow("Pn988") << 988 << 9 << 88 << 380;
}

// A parameter's text, its place in its sheet's span and its pending mark are the same slot, and
// no other slot moves with them.
void TestValueStore::parameterSlot() {
  QFETCH(int, number);
  QFETCH(int, sheet);
  QFETCH(int, index);
  QFETCH(int, markIndex);

  ValueStore store;
  const auto parameter = static_cast<std::uint16_t>(number);
  store.Text(parameter) = "ABCD";

  const std::vector<std::pair<int, int>> expected = {{sheet, index}};
  QCOMPARE(FindText(store.ParameterTexts, "ABCD"), expected);
  QCOMPARE(&store.SheetTexts(sheet)[index], &store.Text(parameter));
  const ValueStore& constStore = store;
  QCOMPARE(constStore.Text(parameter), std::string("ABCD"));

  store.PendingWriteMark(parameter) = 1;
  QCOMPARE(MarkedSlots(store), std::vector<int>{markIndex});
}

void TestValueStore::numberWithoutSlot_data() {
  QTest::addColumn<int>("number");

  QTest::newRow("past sheet 0") << 4;
  QTest::newRow("past sheet 1") << 121;
  QTest::newRow("past sheet 3") << 342;
  QTest::newRow("past sheet 5") << 541;
  QTest::newRow("past sheet 8") << 870;
  QTest::newRow("past sheet 9") << 989;
  QTest::newRow("no sheet 10") << 1000;
  QTest::newRow("largest number") << 65535;
}

void TestValueStore::numberWithoutSlot() {
  QFETCH(int, number);

  ValueStore store;
  const ValueStore& constStore = store;
  const auto parameter = static_cast<std::uint16_t>(number);
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.Text(parameter));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, constStore.Text(parameter));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.PendingWriteMark(parameter));
}

void TestValueStore::monitorItem_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<bool>("exists");

  QTest::newRow("first") << 0 << true;
  QTest::newRow("last") << 22 << true;
  QTest::newRow("below") << -1 << false;
  QTest::newRow("above") << 23 << false;
}

void TestValueStore::monitorItem() {
  QFETCH(int, item);
  QFETCH(bool, exists);

  ValueStore store;
  if (!exists) {
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.MonitorText(item));
    return;
  }
  store.MonitorText(item) = "ABCD";
  const std::vector<std::pair<int, int>> expected = {{10, item}};
  QCOMPARE(FindText(store.ParameterTexts, "ABCD"), expected);
}

void TestValueStore::sheetTextsRejectUnknownSheet() {
  ValueStore store;
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.SheetTexts(-1));
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.SheetTexts(10));
}

void TestValueStore::digitGroupIndex_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("group");  // -1: not digit-coded

  QTest::newRow("Pn000") << 0 << 0;
  QTest::newRow("Pn109") << 109 << 1;
  QTest::newRow("Pn114") << 114 << 2;
  QTest::newRow("Pn200") << 200 << 3;
  QTest::newRow("Pn300") << 300 << 4;
  QTest::newRow("Pn400") << 400 << 5;
  QTest::newRow("Pn415") << 415 << 6;
  QTest::newRow("Pn500") << 500 << 7;
  QTest::newRow("Pn512") << 512 << 8;
  QTest::newRow("Pn525") << 525 << 9;
  QTest::newRow("Pn533") << 533 << 17;
  QTest::newRow("Pn540") << 540 << 24;
  QTest::newRow("Pn602") << 602 << 25;
  QTest::newRow("Pn626") << 626 << 26;
  QTest::newRow("Pn700") << 700 << 27;
  QTest::newRow("Pn902") << 902 << 28;
  QTest::newRow("Pn909") << 909 << 29;
  QTest::newRow("Pn913") << 913 << 30;
  QTest::newRow("Pn001") << 1 << -1;
  QTest::newRow("Pn524, just before the run") << 524 << -1;
  QTest::newRow("Pn541, just after the run") << 541 << -1;
  QTest::newRow("Pn904") << 904 << -1;
}

void TestValueStore::digitGroupIndex() {
  QFETCH(int, number);
  QFETCH(int, group);

  const auto parameter = static_cast<std::uint16_t>(number);
  const std::optional<int> expected = group < 0 ? std::nullopt : std::optional<int>(group);
  QCOMPARE(ValueStore::DigitGroupIndex(parameter), expected);

  ValueStore store;
  const qalt::DigitGroupTexts* texts = store.DigitGroup(parameter);
  QCOMPARE(texts, group < 0 ? nullptr : &store.DigitTexts.Groups[group]);
}

void TestValueStore::splitDigits_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("digits");

  QTest::newRow("Pn000 0171") << 0 << "0171" << QStringList{"0", "1", "7", "1"};
  QTest::newRow("Pn913 lower case kept") << 913 << "00ab" << QStringList{"0", "0", "a", "b"};
  QTest::newRow("Pn512 short text") << 512 << "12" << QStringList{"1", "2", "", ""};
  QTest::newRow("Pn540 empty text") << 540 << "" << QStringList{"", "", "", ""};
  QTest::newRow("Pn525 None") << 525 << "None" << QStringList{"N", "o", "n", "e"};
  QTest::newRow("Pn602 long text") << 602 << "123456" << QStringList{"1", "2", "3", "4"};
}

// Split twice so that characters left over from an earlier, longer text would show.
void TestValueStore::splitDigits() {
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(QStringList, digits);

  ValueStore store;
  const auto parameter = static_cast<std::uint16_t>(number);
  store.Text(parameter) = "WXYZ";
  store.SplitDigits(parameter);
  store.Text(parameter) = text.toStdString();
  store.SplitDigits(parameter);

  const qalt::DigitGroupTexts* group = store.DigitGroup(parameter);
  QVERIFY(group != nullptr);
  QStringList actual;
  for (const std::string& digit : *group) actual << QString::fromStdString(digit);
  QCOMPARE(actual, digits);
}

void TestValueStore::splitDigitsIgnoresOtherNumbers_data() {
  QTest::addColumn<int>("number");

  QTest::newRow("Pn001") << 1;
  QTest::newRow("Pn904") << 904;
  QTest::newRow("no slot at all") << 999;
}

void TestValueStore::splitDigitsIgnoresOtherNumbers() {
  QFETCH(int, number);

  ValueStore store;
  for (int sheet = 0; sheet < qalt::kSheetCount; ++sheet) {
    for (std::string& text : store.SheetTexts(sheet)) text = "0171";
  }
  store.SplitDigits(static_cast<std::uint16_t>(number));
  QVERIFY(AllDigitTextsEmpty(store));
}

void TestValueStore::signedValueIndex_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("entry");  // -1: not shown as a signed number

  QTest::newRow("Pn213") << 213 << 0;
  for (int i = 0; i < 8; ++i) {
    QTest::addRow("Pn%d", 304 + i) << 304 + i << 1 + i;
  }
  QTest::newRow("Pn403") << 403 << 9;
  QTest::newRow("Pn407") << 407 << 10;
  QTest::newRow("Pn502") << 502 << 11;
  QTest::newRow("Pn504") << 504 << 12;
  QTest::newRow("Pn506") << 506 << 13;
  QTest::newRow("Pn508") << 508 << 14;
  QTest::newRow("Pn509") << 509 << 15;
  QTest::newRow("Pn510") << 510 << 16;
  QTest::newRow("Pn511") << 511 << 17;
  QTest::newRow("Pn908") << 908 << 18;
  QTest::newRow("Pn931") << 931 << 19;
  QTest::newRow("Pn932") << 932 << 20;
  QTest::newRow("Pn933") << 933 << 21;
  QTest::newRow("Pn943") << 943 << 22;
  QTest::newRow("Pn949") << 949 << 23;
  QTest::newRow("Pn952") << 952 << 24;
  QTest::newRow("Pn953") << 953 << 25;
  QTest::newRow("Pn955") << 955 << 26;
  QTest::newRow("Pn956") << 956 << 27;
  QTest::newRow("Pn958") << 958 << 28;
  QTest::newRow("Pn959") << 959 << 29;
  QTest::newRow("Pn961") << 961 << 30;
  QTest::newRow("Pn962") << 962 << 31;
  QTest::newRow("Pn977") << 977 << 32;
  QTest::newRow("Pn100") << 100 << -1;
  QTest::newRow("Pn303, before the run") << 303 << -1;
  QTest::newRow("Pn312, after the run") << 312 << -1;
  QTest::newRow("Pn503, between") << 503 << -1;
  QTest::newRow("Pn507, between") << 507 << -1;
  QTest::newRow("Pn930") << 930 << -1;
  QTest::newRow("Pn934") << 934 << -1;
}

void TestValueStore::signedValueIndex() {
  QFETCH(int, number);
  QFETCH(int, entry);

  const std::optional<int> expected = entry < 0 ? std::nullopt : std::optional<int>(entry);
  QCOMPARE(ValueStore::SignedValueIndex(static_cast<std::uint16_t>(number)), expected);
}

void TestValueStore::decodeSignedValue_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");

  QTest::newRow("Pn304 FC18") << 304 << "FC18" << -1000;
  QTest::newRow("Pn213 lowest") << 213 << "8000" << -32768;
  QTest::newRow("Pn977 highest") << 977 << "7FFF" << 32767;
  QTest::newRow("Pn511 lower case") << 511 << "ffff" << -1;
  QTest::newRow("Pn403 positive") << 403 << "07D0" << 2000;
}

// The decoded number lands in the parameter's own entry and nowhere else.
void TestValueStore::decodeSignedValue() {
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(int, value);

  ValueStore store;
  const auto parameter = static_cast<std::uint16_t>(number);
  store.Text(parameter) = text.toStdString();
  store.DecodeSignedValue(parameter);

  QCOMPARE(store.SignedValue(parameter), std::optional<std::int16_t>(value));
  const int nonZero =
      static_cast<int>(std::count_if(store.SignedValues.begin(), store.SignedValues.end(),
                                     [](std::int16_t entry) { return entry != 0; }));
  QCOMPARE(nonZero, 1);
}

void TestValueStore::decodeSignedValueIgnoresOtherNumbers() {
  ValueStore store;
  store.Text(100) = "FC18";
  store.Text(101) = "None";  // would throw if it were read
  store.DecodeSignedValue(100);
  store.DecodeSignedValue(101);
  store.DecodeSignedValue(999);  // no slot at all
  const decltype(store.SignedValues) zeros{};
  QCOMPARE(store.SignedValues, zeros);
  QCOMPARE(store.SignedValue(100), std::nullopt);
}

void TestValueStore::decodeSignedValueRejectsBadText_data() {
  QTest::addColumn<QString>("text");

  QTest::newRow("never read") << "";
  QTest::newRow("malformed reply") << "12G4";
}

// A failed decode names the text and keeps the entry's earlier number.
void TestValueStore::decodeSignedValueRejectsBadText() {
  QFETCH(QString, text);

  ValueStore store;
  store.Text(304) = "FC18";
  store.DecodeSignedValue(304);
  store.Text(304) = text.toStdString();
  try {
    store.DecodeSignedValue(304);
    QFAIL("bad text accepted");
  } catch (const ConversionError& error) {
    QCOMPARE(ErrorMessage(error), "'" + text + "' is not a valid integer value");
  }
  QCOMPARE(store.SignedValue(304), std::optional<std::int16_t>(-1000));
}

// "None" is the drive saying it lacks the parameter: the entry keeps its number, nothing fails.
void TestValueStore::decodeSignedValueLeavesNoneAlone() {
  ValueStore store;
  store.Text(304) = "FC18";
  store.DecodeSignedValue(304);
  store.Text(304) = "None";
  store.DecodeSignedValue(304);
  QCOMPARE(store.SignedValue(304), std::optional<std::int16_t>(-1000));
}

void TestValueStore::clearPendingWrites_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("firstMark");
  QTest::addColumn<int>("markCount");

  QTest::newRow("sheet 0") << 0 << 0 << 4;
  QTest::newRow("sheet 1") << 1 << 4 << 21;
  QTest::newRow("sheet 3") << 3 << 39 << 42;
  QTest::newRow("sheet 4") << 4 << 81 << 16;
  QTest::newRow("sheet 8") << 8 << 222 << 70;
  QTest::newRow("sheet 9") << 9 << 292 << 89;
  QTest::newRow("no sheet 10") << 10 << 0 << 0;
  QTest::newRow("largest index") << 65535 << 0 << 0;
}

// Only the sheet's own block is cleared; marks of every other sheet stay.
void TestValueStore::clearPendingWrites() {
  QFETCH(int, sheet);
  QFETCH(int, firstMark);
  QFETCH(int, markCount);

  ValueStore store;
  store.PendingWrite.fill(1);
  store.ClearPendingWrites(static_cast<std::uint16_t>(sheet));

  for (int i = 0; i < qalt::kPendingWriteCount; ++i) {
    const bool cleared = i >= firstMark && i < firstMark + markCount;
    QVERIFY2(store.PendingWrite[i] == (cleared ? 0 : 1), qPrintable(QString("mark %1").arg(i)));
  }
}

void TestValueStore::decodeMonitorWord_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("word");

  QTest::newRow("first item negative") << 0 << "FC18" << -1000;
  QTest::newRow("last item") << 22 << "7FFF" << 32767;
  QTest::newRow("lower case") << 12 << "ffff" << -1;
}

void TestValueStore::decodeMonitorWord() {
  QFETCH(int, item);
  QFETCH(QString, text);
  QFETCH(int, word);

  ValueStore store;
  store.MonitorText(item) = text.toStdString();
  store.DecodeMonitorWord(item);

  decltype(store.MonitorWords) expected{};
  expected[item] = static_cast<std::int16_t>(word);
  QCOMPARE(store.MonitorWords, expected);
}

void TestValueStore::decodeMonitorWordRejectsBadText() {
  ValueStore store;
  store.MonitorText(3) = "0010";
  store.DecodeMonitorWord(3);
  store.MonitorText(3) = "None";
  QVERIFY_THROWS_EXCEPTION(ConversionError, store.DecodeMonitorWord(3));
  QCOMPARE(store.MonitorWords[3], std::int16_t{16});
  QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.DecodeMonitorWord(23));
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
  QTest::newRow("sheet 3: largest word") << 3 << 65535u << 1u << 65535u << 0u << 0u << 0u;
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
  QTest::newRow("Pn403 Min is not derived") << 9999u << 403 << false << true << -3000;
  // A word above 32767 reads differently by bound: the two unsigned ones keep it whole.
  QTest::newRow("Pn406 Max reads unsigned") << 40000u << 406 << true << true << 40000;
  QTest::newRow("Pn708 Max reads unsigned") << 40000u << 708 << true << true << 40000;
  QTest::newRow("Pn304 Max reads signed") << 40000u << 304 << true << true << -25536;
  QTest::newRow("Pn403 Max is fixed") << 3000u << 403 << true << false << 0;
  QTest::newRow("Pn406 Min is fixed") << 3000u << 406 << false << false << 0;
  QTest::newRow("Pn407 Max is fixed") << 3000u << 407 << true << false << 0;
  QTest::newRow("Pn312 has none") << 3000u << 312 << true << false << 0;
}

void TestValueStore::runtimeLimitValue() {
  QFETCH(uint, n);
  QFETCH(int, number);
  QFETCH(bool, isMax);
  QFETCH(bool, isRuntime);
  QFETCH(int, value);
  RuntimeLimitWords limits;
  for (const int sheet : {3, 4, 7}) limits.ApplyMaxSpeed(sheet, static_cast<std::uint16_t>(n));

  const std::optional<std::int32_t> got = RuntimeLimitValue(
      limits, static_cast<std::uint16_t>(number), isMax ? LimitBound::Max : LimitBound::Min);

  QCOMPARE(got.has_value(), isRuntime);
  if (isRuntime) QCOMPARE(*got, value);
}

QTEST_GUILESS_MAIN(TestValueStore)
#include "tst_value_store.moc"
