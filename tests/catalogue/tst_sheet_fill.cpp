// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "catalogue/text_grid.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"

namespace qalt {

// Checks how a parameter sheet is drawn into a TextGrid, from single cells up to a whole sheet.
// PrepareSheetGrid gives the grid its shape and header, FillSheet writes the rows from a
// ValueStore and returns the values it could not read, and RenderValue and RenderLimit make the
// text of one cell. Grid row 0 is the header, so the catalogue row at index i appears in grid row
// i + 1. Tests that need a drive reply to reach the fill unconverted store it with
// SignedReading::Keep.
class TestSheetFill : public QObject {
  Q_OBJECT

 private slots:
  void valueCell_data();
  void valueCell();
  void gridTakesTheSheetsShape_data();
  void gridTakesTheSheetsShape();
  void headersAndDescriptionsFollowTheLanguage_data();
  void headersAndDescriptionsFollowTheLanguage();
  void runtimeLimitCells_data();
  void runtimeLimitCells();
  void badTextShowsAsItCameAndTheFillGoesOn_data();
  void badTextShowsAsItCameAndTheFillGoesOn();
  void unreadableValuesAreNamedOneALine();
  void sheet8ShowsOrdinalsWhateverTheStoreHolds();

 private:
  // A grid of a sheet's shape, pre-filled with "old" in every cell.
  static TextGrid OldGrid(int sheet);
};

void TestSheetFill::valueCell_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  // Which characters are shown depends on the parameter. Pn000 leaves out the first, so 0171
  // becomes 1-7-1, while Pn902 leaves out the last, so 1230 becomes 1-2-3.
  QTest::newRow("digits c2-c3-c4") << 0 << "0171"
                                   << "1-7-1";
  QTest::newRow("digits c1-c2-c3") << 902 << "1230"
                                   << "1-2-3";
  QTest::newRow("digits of Pn909 are c2 to c4") << 909 << "0431"
                                                << "4-3-1";
  QTest::newRow("digits c3-c4") << 109 << "0015"
                                << "1-5";
  QTest::newRow("digits c1-c2-c3-c4") << 415 << "1011"
                                      << "1-0-1-1";
  QTest::newRow("pairs") << 512 << "0A10"
                         << "0A-10";
  // 01 has a second character but no third or fourth. The separators stay, so the missing parts
  // remain visible as gaps.
  QTest::newRow("short text leaves empty parts") << 0 << "01"
                                                 << "1--";
  // The first three characters are one hex number, shown in decimal, and the last is shown as it
  // is: 012 is 18 and 3 stays 3.
  QTest::newRow("assignment, hex 12 is 18") << 525 << "0123"
                                            << "18-3";
  // Two digits are the least width, not a fixed one: 005 shows as 05, while 0FF below shows as
  // 255.
  QTest::newRow("assignment below 10 gets a zero") << 525 << "0053"
                                                   << "05-3";
  QTest::newRow("assignment zero") << 525 << "0003"
                                   << "00-3";
  QTest::newRow("assignment 255") << 540 << "0FF1"
                                  << "255-1";
  // Signed rows read the four hex digits as a 16-bit two's complement word: FFFB is 65531, and
  // 65531 - 65536 = -5. On an unsigned row the same kind of word stays positive, as FFFF does
  // below.
  QTest::newRow("signed negative") << 213 << "FFFB"
                                   << "-5";
  QTest::newRow("signed -10") << 213 << "FFF6"
                              << "-10";
  QTest::newRow("signed positive") << 213 << "0005"
                                   << "5";
  QTest::newRow("signed lowest") << 977 << "8000"
                                 << "-32768";
  QTest::newRow("unsigned highest") << 100 << "FFFF"
                                    << "65535";
  QTest::newRow("lower-case from the drive") << 100 << "ffff"
                                             << "65535";
  QTest::newRow("unsigned zero has no leading zeros") << 904 << "0000"
                                                      << "0";
  // The drive's own word for a parameter it lacks is shown, not treated as an error.
  QTest::newRow("None on an unsigned row") << 904 << "None"
                                           << "None";
  QTest::newRow("None on a signed row") << 213 << "None"
                                        << "None";
  QTest::newRow("None on a digit row") << 0 << "None"
                                       << "None";
  QTest::newRow("None on an assignment row") << 525 << "None"
                                             << "None";
}

void TestSheetFill::valueCell() {
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(QString, shown);
  ValueStore store{CatalogueValueSets()};
  const auto parameter = static_cast<std::uint16_t>(number);
  // Whatever the drive replied: the fill, not the store, reads it.
  store.StoreDriveText(parameter, text.toStdString(), SignedReading::Keep);
  const CatalogueRow* row = FindRow(parameter);
  // A failed QVERIFY leaves the test, so a number the catalogue lacks never reaches the
  // dereference below.
  QVERIFY(row);
  QCOMPARE(QString::fromStdString(RenderValue(*row, 0, store)), shown);
}

void TestSheetFill::gridTakesTheSheetsShape_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("rowCount");
  // The expected counts include the header row.
  QTest::newRow("Pn0xx") << 0 << 5;
  QTest::newRow("Pn3xx") << 3 << 40;
  QTest::newRow("Pn9xx") << 9 << 80;
  // Without a sheet the 17 rows set by the test must survive, yet the columns, fixed cells and
  // widths are still set up.
  QTest::newRow("no sheet leaves the rows alone") << int(kNoSheet) << 17;
}

void TestSheetFill::gridTakesTheSheetsShape() {
  QFETCH(int, sheet);
  QFETCH(int, rowCount);
  TextGrid grid;
  // Starts from a shape that differs from the expected one, so a column or row count that was
  // never set shows up.
  grid.SetColCount(3);
  grid.SetRowCount(17);
  PrepareSheetGrid(static_cast<std::uint16_t>(sheet), 0, grid);
  QCOMPARE(grid.ColCount(), 7);
  QCOMPARE(grid.RowCount(), rowCount);
  QCOMPARE(grid.FixedCols(), 1);
  QCOMPARE(grid.FixedRows(), 1);
  const int widths[] = {60, 335, 135, 60, 85, 55, 55};
  for (int col = 0; col < 7; ++col) QCOMPARE(grid.ColWidth(col), widths[col]);
}

void TestSheetFill::headersAndDescriptionsFollowTheLanguage_data() {
  QTest::addColumn<int>("language");
  QTest::addColumn<int>("sheet");
  QTest::addColumn<QStringList>("header");
  QTest::addColumn<QString>("firstDescription");
  const QStringList english{"No.", "Description", "Control Mode", "Value", "Unit", "Min", "Max"};
  const QStringList chinese{"編號", "說明", "控制模式", "數值", "單位", "最小值", "最大值"};
  // Language 0 is English and 1 is Chinese. The header follows the language in each of these rows,
  // but descriptions need not: sheet 6 gives English text under language 1, and sheet 9 Chinese
  // text under language 0.
  QTest::newRow("English sheet 0") << 0 << 0 << english << "Servo function selection";
  QTest::newRow("Chinese sheet 0") << 1 << 0 << chinese << "伺服功能選擇";
  QTest::newRow("gain names in either language") << 0 << 1 << english << "KVP1";
  QTest::newRow("sheet 6 stays English")
      << 1 << 6 << chinese << "ToolMagazine location search mode selection";
  QTest::newRow("sheet 9 stays Chinese") << 0 << 9 << english << "軟體版本";
  QTest::newRow("sheet 8") << 1 << 8 << chinese << "---";
}

void TestSheetFill::headersAndDescriptionsFollowTheLanguage() {
  QFETCH(int, language);
  QFETCH(int, sheet);
  QFETCH(QStringList, header);
  QFETCH(QString, firstDescription);
  TextGrid grid;
  PrepareSheetGrid(static_cast<std::uint16_t>(sheet), language, grid);
  // Checked before FillSheet runs, so the header has to come from PrepareSheetGrid.
  for (int col = 0; col < 7; ++col) {
    QCOMPARE(QString::fromStdString(grid.Cell(col, 0)), header[col]);
  }
  ValueStore store{CatalogueValueSets()};
  // Gives each parameter of the sheet a text, so the fill meets none that was never stored.
  for (const CatalogueRow& row : SheetRows(sheet)) {
    store.StoreDriveText(row.number, "0000");
  }
  FillSheet(static_cast<std::uint16_t>(sheet), store, language, grid);
  // Cell takes the column first, then the row: this is the description column of the first
  // parameter.
  QCOMPARE(QString::fromStdString(grid.Cell(1, 1)), firstDescription);
}

void TestSheetFill::runtimeLimitCells_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("min");
  QTest::addColumn<QString>("max");
  // The speed need not reach both bounds of a row. Pn406 runs from 0 to 3000, and Pn407 from -3000
  // only up to -1.
  QTest::newRow("Pn304") << 304 << "-3000"
                         << "3000";
  QTest::newRow("Pn311") << 311 << "-3000"
                         << "3000";
  QTest::newRow("Pn403: its own lower limit") << 403 << "-3000"
                                              << "0";
  QTest::newRow("Pn406") << 406 << "0"
                         << "3000";
  QTest::newRow("Pn407") << 407 << "-3000"
                         << "-1";
  QTest::newRow("Pn708") << 708 << "0"
                         << "3000";
}

// With Pn904 at 3000, the limits derived from it show as -3000 and 3000.
void TestSheetFill::runtimeLimitCells() {
  QFETCH(int, number);
  QFETCH(QString, min);
  QFETCH(QString, max);
  RuntimeLimitWords limits;
  // The speed is applied sheet by sheet, and the tested parameters lie in these three. Leaving one
  // out would leave its rows without the derived limits.
  for (const int sheet : {3, 4, 7}) limits.ApplyMaxSpeed(sheet, 3000);
  const CatalogueRow* row = FindRow(static_cast<std::uint16_t>(number));
  QVERIFY(row);
  QCOMPARE(QString::fromStdString(RenderLimit(*row, LimitBound::Min, limits)), min);
  QCOMPARE(QString::fromStdString(RenderLimit(*row, LimitBound::Max, limits)), max);
}

TextGrid TestSheetFill::OldGrid(int sheet) {
  TextGrid grid;
  grid.SetColCount(7);
  // One row more than the sheet has parameters, for the header.
  grid.SetRowCount(kSheetRowCount[sheet] + 1);
  for (int row = 0; row < grid.RowCount(); ++row) {
    for (int col = 0; col < 7; ++col) grid.SetCell(col, row, "old");
  }
  return grid;
}

void TestSheetFill::badTextShowsAsItCameAndTheFillGoesOn_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("unreadable");
  // A bad value in the first row shows whether the later rows are still drawn; one in the last row
  // shows whether the end of the sheet is handled alike.
  QTest::newRow("unsigned, first row") << 100 << "12G4" << true;
  QTest::newRow("unsigned, middle row") << 105 << "12G4" << true;
  QTest::newRow("unsigned, last row") << 120 << "0G12" << true;
  QTest::newRow("signed") << 213 << "FF-1" << true;
  // All nine characters are hex digits, so it is the length alone that makes this text unreadable.
  QTest::newRow("too long for a value") << 201 << "123456789" << true;
  QTest::newRow("empty reply") << 301 << "" << true;
  // The number part is the first three characters, 0GG; the final 3 would be fine by itself.
  QTest::newRow("assignment whose number is no hex") << 525 << "0GG3" << true;
  QTest::newRow("Pn001 of Pn0xx") << 1 << "0G12" << true;
  // Digit groups show their characters whatever they are; None is the drive's own word.
  QTest::newRow("digit group") << 0 << "0G71" << false;
  QTest::newRow("None") << 105 << "None" << false;
}

// A text that cannot be read does not end the fill: every row of the sheet is drawn, none keeps
// what the grid held before, the bad cell shows the text as the drive sent it, and the fill
// names it.
void TestSheetFill::badTextShowsAsItCameAndTheFillGoesOn() {
  QFETCH(int, number);
  QFETCH(QString, text);
  QFETCH(bool, unreadable);
  const auto parameter = static_cast<std::uint16_t>(number);
  // Integer division gives the sheet: 213 / 100 is 2.
  const int sheet = number / 100;
  ValueStore store{CatalogueValueSets()};
  // All rows start with a readable text and then just one is overwritten, so a second name in the
  // fill's result would be an error.
  for (const CatalogueRow& row : SheetRows(sheet)) store.StoreDriveText(row.number, "0001");
  store.StoreDriveText(parameter, text.toStdString(), SignedReading::Keep);
  TextGrid grid = OldGrid(sheet);

  const std::vector<UnreadableValue> named =
      FillSheet(static_cast<std::uint16_t>(sheet), store, 0, grid);

  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  int badRow = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    QCOMPARE(grid.Cell(0, row), ParameterName(rows[i].number));
    QCOMPARE(grid.Cell(1, row), std::string(rows[i].english));
    for (int col = 0; col < 7; ++col) QVERIFY(grid.Cell(col, row) != "old");
    if (rows[i].number == parameter) badRow = row;
  }
  // badRow stays 0 when the sheet does not hold the parameter. Row 0 is the header, so without
  // this check a mistyped number in the data would have the header examined instead.
  QVERIFY(badRow > 0);
  if (unreadable) {
    QCOMPARE(grid.Cell(3, badRow), text.toStdString());
    // Exactly one entry is expected, with grid row, parameter number and raw text: 12G4 in Pn100
    // gives {1, 100, "12G4"}. The outer parentheses keep the macro from splitting the braces at
    // their commas.
    QCOMPARE(named, (std::vector<UnreadableValue>{{badRow, parameter, text.toStdString()}}));
  } else {
    QVERIFY(named.empty());
  }
}

void TestSheetFill::unreadableValuesAreNamedOneALine() {
  QCOMPARE(UnreadableValuesMessage({}).English(), std::string());
  // Each entry becomes one line, with a newline between lines but none at the end. The grid rows 3
  // and 5 do not appear in the message, and an empty reply shows as ''.
  QCOMPARE(UnreadableValuesMessage({{3, 201, "0G12"}, {5, 204, ""}}).English(),
           std::string("Pn201: '0G12' is not a valid integer value\n"
                       "Pn204: '' is not a valid integer value"));
}

void TestSheetFill::sheet8ShowsOrdinalsWhateverTheStoreHolds() {
  ValueStore store{CatalogueValueSets()};
  for (int index = 0; index < 70; ++index) {
    // Not a number in any reading, so a value cell that used the store could not come out as an
    // ordinal.
    store.StoreDriveText(static_cast<std::uint16_t>(800 + index), "junk", SignedReading::Keep);
  }
  TextGrid grid;
  // The grid is passed in without a size, so FillSheet itself has to give it 71 rows: 70
  // parameters and the header.
  FillSheet(8, store, 1, grid);
  QCOMPARE(grid.RowCount(), 71);
  for (int i = 0; i < 70; ++i) {
    QCOMPARE(grid.Cell(3, i + 1), std::to_string(i));
    // Ordinals up to 9 need a zero to keep the number at three digits: 7 gives Pn807 and 42 gives
    // Pn842.
    QCOMPARE(grid.Cell(0, i + 1), (i <= 9 ? "Pn80" : "Pn8") + std::to_string(i));
    // The control mode column holds the same word in all 70 rows, here in Chinese because the
    // language is 1.
    QCOMPARE(grid.Cell(2, i + 1), std::string("立即"));
  }
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestSheetFill)
#include "tst_sheet_fill.moc"
