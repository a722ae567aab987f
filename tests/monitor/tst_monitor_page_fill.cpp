// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <memory>
#include <sstream>

#include "catalogue/catalogue.h"
#include "catalogue/text_grid.h"
#include "monitor/monitor_page_fill.h"
#include "monitor/monitor_pages.h"
#include "monitor/sample_log.h"
#include "support/comma_locale.h"

namespace qalt {

// Checks how the texts read from the drive's monitor items become what a user sees: formatted
// values, the grid of a page and the lines of a CSV log. Most tests put item texts in a ValueStore
// with StoreWith, then pass it to FormatMonitorValue, FillMonitorPage or TakeSample; samples go on
// through a SampleLog. The others check the fixed tables of pages and rows that those functions
// work from. Qt Test runs each method ending in _data first and then the method of the same name
// once for each of its rows. The tests share no state, so they can run in any order.
class TestMonitorPageFill : public QObject {
  Q_OBJECT

 private slots:
  void valueForms_data();
  void valueForms();
  void pageLayout_data();
  void pageLayout();
  void unreadableTextShowsAsItCame();
  void csvHasAColumnPerRowOfEveryPagePolled_data();
  void csvHasAColumnPerRowOfEveryPagePolled();
  void logDropsTheOldestPastItsBound();
  void pagesTakeTheirItemsFromTheirRows_data();
  void pagesTakeTheirItemsFromTheirRows();
  void rowsLieOnTheirPages_data();
  void rowsLieOnTheirPages();
  void pagesByCommandLineName_data();
  void pagesByCommandLineName();
};

namespace {

// The position in the list is the item number, so a text must stand at its item's index. Items
// past the end of the list are left as never read, which the CSV test relies on for its empty
// cells.
ValueStore StoreWith(const QStringList& itemTexts) {
  ValueStore store{CatalogueValueSets()};
  for (int item = 0; item < itemTexts.size(); ++item) {
    store.StoreMonitorText(item, itemTexts[item].toStdString(), MonitorReading::Decode);
  }
  return store;
}

}  // namespace

// Row and item numbers part after row 4, because each 32-bit row takes two items: row 4 uses items
// 4 and 5, row 5 starts at item 6, and the frequency in row 7 is item 10.
void TestMonitorPageFill::valueForms_data() {
  QTest::addColumn<int>("row");  // index into all monitor rows
  QTest::addColumn<int>("item");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("lowText");  // the low word of a 32-bit pair
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("unit");
  // Words are signed 16-bit numbers: FF9C is 65436, less 65536 is -100.
  QTest::newRow("speed -100") << 0 << 0 << "FF9C"
                              << ""
                              << "-100"
                              << "RPM";
  QTest::newRow("current 12.3") << 1 << 1 << "007B"
                                << ""
                                << "12.3"
                                << "A";
  // FFFB is -5 in tenths. The whole part is 0, so the sign is lost if it is taken from that part
  // alone.
  QTest::newRow("current -0.5") << 1 << 1 << "FFFB"
                                << ""
                                << "-0.5"
                                << "A";
  // The same -5 in hundredths also needs a zero after the point: -0.05, not -0.5.
  QTest::newRow("speed command -0.05") << 2 << 2 << "FFFB"
                                       << ""
                                       << "-0.05"
                                       << "V";
  QTest::newRow("torque command 0.00") << 3 << 3 << "0000"
                                       << ""
                                       << "0.00"
                                       << "V";
  QTest::newRow("torque command 327.67") << 3 << 3 << "7FFF"
                                         << ""
                                         << "327.67"
                                         << "V";
  // The high word comes first: 0001 and 0000 make 1 * 65536 + 0.
  QTest::newRow("position 65536") << 4 << 4 << "0001"
                                  << "0000"
                                  << "65536"
                                  << "Pulse";
  QTest::newRow("position -1") << 4 << 4 << "FFFF"
                               << "FFFF"
                               << "-1"
                               << "Pulse";
  // Only the pair as a whole is signed: FFFFFFFE is -2, while the halves taken as signed words
  // would be -1 and -2.
  QTest::newRow("position -2") << 4 << 4 << "FFFF"
                               << "FFFE"
                               << "-2"
                               << "Pulse";
  // The two ends of the 32-bit range, 7FFFFFFF here and 80000000 in the next row, catch a sum that
  // overflows or loses its sign.
  QTest::newRow("command without gear, highest") << 5 << 6 << "7FFF"
                                                 << "FFFF"
                                                 << "2147483647"
                                                 << "Pulse";
  QTest::newRow("command with gear, lowest") << 6 << 8 << "8000"
                                             << "0000"
                                             << "-2147483648"
                                             << "Pulse";
  QTest::newRow("frequency") << 7 << 10 << "0019"
                             << ""
                             << "2.5"
                             << "Hz";
  QTest::newRow("position error lowest") << 8 << 11 << "8000"
                                         << ""
                                         << "-32768"
                                         << "Pulse";
  QTest::newRow("load 120 %") << 9 << 12 << "0078"
                              << ""
                              << "120"
                              << "%";
  QTest::newRow("encoder pulse -2500") << 10 << 13 << "F63C"
                                       << ""
                                       << "-2500"
                                       << "Pulse";
  QTest::newRow("BUSV 310") << 11 << 14 << "0136"
                            << ""
                            << "310"
                            << "V";
  // 0E0F is 14 * 256 + 15 = 3599 tenths of a degree.
  QTest::newRow("angle") << 12 << 15 << "0E0F"
                         << ""
                         << "359.9"
                         << "Degree";
}

// Checks one value three ways: formatted with a point, formatted with a comma, and placed in the
// grid of its page.
void TestMonitorPageFill::valueForms() {
  QFETCH(int, row);
  QFETCH(int, item);
  QFETCH(QString, text);
  QFETCH(QString, lowText);
  QFETCH(QString, shown);
  QFETCH(QString, unit);
  // The other items hold a readable zero, so that only the texts under test can change the result.
  QStringList texts(23, "0000");
  texts[item] = text;
  // The low word of a pair is the item right after the high one; rows of one word leave `lowText`
  // empty.
  if (!lowText.isEmpty()) texts[item + 1] = lowText;
  const ValueStore store = StoreWith(texts);
  const MonitorRow& monitorRow = kMonitorRows[static_cast<std::size_t>(row)];

  QCOMPARE(QString::fromStdString(FormatMonitorValue(monitorRow, store, '.').text), shown);
  // The user's decimal separator, and no thousands separator.
  QString local = shown;
  // A whole number has no point to replace, so it must come out the same with either separator.
  local.replace('.', ',');
  QCOMPARE(QString::fromStdString(FormatMonitorValue(monitorRow, store, ',').text), local);
  // On its page the value stands in the row's own line, beside its unit.
  TextGrid grid;
  FillMonitorPage(monitorRow.page, store, '.', grid);
  // The row's distance from the first row of its page, plus one for the heading line. This works
  // because `monitorRow` refers to the table itself and MonitorRows gives a span into it; a copy
  // of the row would break the subtraction. Position error is row 8 and its page starts at row 4,
  // so its line is 8 - 4 + 1 = 5.
  const auto line = static_cast<int>(&monitorRow - MonitorRows(monitorRow.page).data()) + 1;
  QCOMPARE(QString::fromStdString(grid.Cell(1, line)), shown);
  QCOMPARE(QString::fromStdString(grid.Cell(2, line)), unit);
}

void TestMonitorPageFill::pageLayout_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QStringList>("items");
  QTest::newRow("Motor") << 0 << QStringList{"Speed", "Current", "Speed command", "Torque command"};
  QTest::newRow("Pulse") << 1
                         << QStringList{"Position feedback", "Position command without gear",
                                        "Position command with gear", "Position command frequency",
                                        "Position error"};
  QTest::newRow("Advance") << 2
                           << QStringList{"Load", "Encoder pulse", "BUSV",
                                          "Electrical angle of rotor"};
}

// Every item holds a readable text, so the test sees the layout alone: headings, sizes and the
// order of the rows.
void TestMonitorPageFill::pageLayout() {
  QFETCH(int, page);
  QFETCH(QStringList, items);
  TextGrid grid;
  FillMonitorPage(page, StoreWith(QStringList(23, "0001")), '.', grid);
  QCOMPARE(grid.ColCount(), 3);
  QCOMPARE(grid.RowCount(), int(items.size()) + 1);
  QCOMPARE(grid.FixedCols(), 1);
  QCOMPARE(grid.FixedRows(), 1);
  // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
  QCOMPARE(grid.Row(0), (std::vector<std::string>{"Item", "Value", "Unit"}));
  QCOMPARE(grid.ColWidth(0), 240);
  QCOMPARE(grid.ColWidth(1), 100);
  QCOMPARE(grid.ColWidth(2), 60);
  for (int row = 1; row <= items.size(); ++row) {
    QCOMPARE(QString::fromStdString(grid.Cell(0, row)), items[row - 1]);
  }
}

// Text that is not a number must reach the grid unchanged, and FillMonitorPage also returns it so
// that the caller can report it.
void TestMonitorPageFill::unreadableTextShowsAsItCame() {
  QStringList texts(23, "0001");
  // Item 2 is a one-word row on the first page; item 5 is the low half of the pair that starts at
  // item 4 on the second page.
  texts[2] = "#?Z!";
  texts[5] = "None";
  TextGrid grid;
  const std::vector<std::string> motor = FillMonitorPage(0, StoreWith(texts), '.', grid);
  QCOMPARE(grid.Cell(1, 3), std::string("#?Z!"));
  // A readable neighbour on the same page is still formatted as a number.
  QCOMPARE(grid.Cell(1, 1), std::string("1"));
  QCOMPARE(motor, std::vector<std::string>{"#?Z!"});

  // The same grid is filled again, so the second page must replace what the first one left.
  const std::vector<std::string> pulse = FillMonitorPage(1, StoreWith(texts), '.', grid);
  // One unreadable half spoils the pair: both texts are shown, high word first, even though 0001
  // could be read.
  QCOMPARE(grid.Cell(1, 1), std::string("0001 None"));
  // The pair is reported once, not once for each half.
  QCOMPARE(pulse.size(), std::size_t{1});
}

void TestMonitorPageFill::csvHasAColumnPerRowOfEveryPagePolled_data() {
  QTest::addColumn<bool>("commaLocale");
  QTest::newRow("C locale") << false;
  // A decimal comma in a CSV line would shift every later column.
  QTest::newRow("decimal-comma locale") << true;
}

void TestMonitorPageFill::csvHasAColumnPerRowOfEveryPagePolled() {
  QFETCH(bool, commaLocale);
  // The pointer keeps the locale object alive to the end of the test, so the samples are taken and
  // the CSV is written while it is in force.
  std::unique_ptr<test::CommaDecimalLocale> locale;
  if (commaLocale) locale = std::make_unique<test::CommaDecimalLocale>();
  // Without such a C locale the test still runs and checks the other two; the message only says
  // that it covers less.
  if (locale && !locale->CLibraryHasComma()) {
    qInfo("No C locale with a decimal comma here: only C++ streams and QLocale are set");
  }
  SampleLog log;
  // Items 0 to 5 fill the first page and the first pair of the second; from item 6 on nothing has
  // been read.
  const ValueStore store = StoreWith({"FF9C", "007B", "FFFB", "0000", "0001", "0000"});
  log.Add(TakeSample(0, 0, store));
  log.Add(TakeSample(1, 200, store));
  // A stream takes the global C++ locale when it is built, so this must come after the locale is
  // set.
  std::ostringstream csv;
  log.WriteCsv(csv);
  // Columns come from the pages that were sampled, so the third page has none. Each line fills its
  // own page's columns and leaves the others empty: the second has four empty cells before 65536,
  // made from 0001 and 0000.
  QCOMPARE(QString::fromStdString(csv.str()),
           QString("time_ms,Speed [RPM],Current [A],Speed command [V],Torque command [V],"
                   "Position feedback [Pulse],Position command without gear [Pulse],"
                   "Position command with gear [Pulse],Position command frequency [Hz],"
                   "Position error [Pulse]\n"
                   "0,-100,12.3,-0.05,0.00,,,,,\n"
                   "200,,,,,65536,,,,\n"));  // items never read leave their cells empty
}

void TestMonitorPageFill::logDropsTheOldestPastItsBound() {
  SampleLog log(3);
  const ValueStore store = StoreWith(QStringList(23, "0000"));
  // Samples at 0, 200, 400, 600 and 800 ms go into a log of three, so those at 0 and 200 are
  // dropped and 400 becomes the oldest.
  for (int tick = 0; tick < 5; ++tick) log.Add(TakeSample(2, tick * 200, store));
  QCOMPARE(log.Samples().size(), std::size_t{3});
  QCOMPARE(log.Samples().front().timeMs, std::int64_t{400});
  // Five samples of one page still list that page once.
  QCOMPARE(log.PagesSeen(), std::vector<int>{2});
}

void TestMonitorPageFill::pagesTakeTheirItemsFromTheirRows_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("firstItem");
  QTest::addColumn<int>("lastItem");
  QTest::addColumn<int>("firstDecoded");
  // The pages as the program has always polled them.
  QTest::newRow("Motor") << 0 << "Motor" << 0 << 3 << 0;
  QTest::newRow("Pulse: four 32-bit halves first") << 1 << "Pulse" << 4 << 11 << 10;
  QTest::newRow("Advance") << 2 << "Advance" << 12 << 15 << 12;
}

void TestMonitorPageFill::pagesTakeTheirItemsFromTheirRows() {
  QFETCH(int, page);
  QFETCH(QString, caption);
  QFETCH(int, firstItem);
  QFETCH(int, lastItem);
  QFETCH(int, firstDecoded);
  const MonitorPageItems& items = kMonitorPages[std::size_t(page)];
  QCOMPARE(QString::fromLatin1(items.caption.data(), qsizetype(items.caption.size())), caption);
  QCOMPARE(items.firstItem, firstItem);
  QCOMPARE(items.lastItem, lastItem);
  // Where this equals the first item, every item of the page is decoded as a word of its own; on
  // the second page it is 10, the first item that is not part of a 32-bit pair.
  QCOMPARE(items.firstDecoded, firstDecoded);
}

void TestMonitorPageFill::rowsLieOnTheirPages_data() {
  QTest::addColumn<int>("page");
  // The rows come from the page table, so a new page is tested without a change here. The caption
  // is passed as a C string and so has to end in a null character.
  for (int page = 0; page < kMonitorPageCount; ++page) {
    QTest::newRow(kMonitorPages[std::size_t(page)].caption.data()) << page;
  }
}

// Every row of a page shows items that page's poll reads, and every row of the table is on a
// page: a row added to the table without its page, or outside its page's items, fails here.
void TestMonitorPageFill::rowsLieOnTheirPages() {
  QFETCH(int, page);
  const MonitorPageItems& items = kMonitorPages[std::size_t(page)];
  QVERIFY(items.firstItem <= items.lastItem);
  // One past the last item is allowed: it stands for a page with no item decoded as a word.
  QVERIFY(items.firstDecoded >= items.firstItem && items.firstDecoded <= items.lastItem + 1);
  QVERIFY(items.lastItem < kMonitorItemCount);
  const std::span<const MonitorRow> rows = MonitorRows(page);
  QVERIFY(!rows.empty());
  const auto onPage = [&](int item) { return item >= items.firstItem && item <= items.lastItem; };
  for (const MonitorRow& row : rows) {
    QCOMPARE(row.page, page);
    QVERIFY2(onPage(row.item), row.name.data());
    // Only a 32-bit row has a second item to check; for other forms `lowItem` is not looked at.
    if (row.form == MonitorForm::Wide32) QVERIFY2(onPage(row.lowItem), row.name.data());
  }
  // A row with a page number outside the table would appear in no page's span, and the loop above
  // would miss it. The sum over all pages would then be smaller than the table.
  std::size_t rowsOnPages = 0;
  for (int p = 0; p < kMonitorPageCount; ++p) rowsOnPages += MonitorRows(p).size();
  QCOMPARE(rowsOnPages, kMonitorRows.size());
}

void TestMonitorPageFill::pagesByCommandLineName_data() {
  QTest::addColumn<QString>("name");
  // The column is a plain int, so -1 takes the place of an empty optional.
  QTest::addColumn<int>("page");  // -1: no page
  QTest::newRow("motor") << "motor" << 0;
  QTest::newRow("pulse") << "pulse" << 1;
  QTest::newRow("advance") << "advance" << 2;
  // Names are matched by exact case, so the caption itself is not accepted.
  QTest::newRow("caption as shown") << "Motor" << -1;
  QTest::newRow("empty") << "" << -1;
  QTest::newRow("no such page") << "torque" << -1;
}

// The command line names each page by its tab caption in lower case, and reads the name back.
void TestMonitorPageFill::pagesByCommandLineName() {
  QFETCH(QString, name);
  QFETCH(int, page);
  const std::optional<int> named = MonitorPageNamed(name.toStdString());
  QCOMPARE(named.value_or(-1), page);
  // A name that was turned down has no page, and -1 must not be used as an index below.
  if (page < 0) return;
  QCOMPARE(QString::fromStdString(MonitorPageOptionName(page)), name);
  QCOMPARE(QString::fromStdString(MonitorPageOptionName(page)),
           QString::fromLatin1(kMonitorPages[std::size_t(page)].caption.data()).toLower());
}

}  // namespace qalt

// Runs without an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(qalt::TestMonitorPageFill)
#include "tst_monitor_page_fill.moc"
