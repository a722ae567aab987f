// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "catalogue/text_grid.h"
#include "gui/app/string_grid.h"
#include "monitor/monitor_sheet.h"
#include "sim/default_values.h"
#include "values/value_text.h"

namespace qalt {

// The main window's grid shows a sheet exactly as qaltctl prints it: both are rendered by the
// same fill.
class TestStringGrid : public QObject {
  Q_OBJECT

 private slots:
  void showsWhatTheFillWrites_data();
  void showsWhatTheFillWrites();
  void fixedCellsAreHeaders();
  void refillRepaintsOnlyWhatChanged_data();
  void refillRepaintsOnlyWhatChanged();

 private:
  // A poll of the "Motor" page reading `word` for each of its items.
  static MonitorPoll MotorPoll(std::int16_t word) {
    MonitorPoll poll;
    poll.page = 0;
    // lastItem belongs to the page, so the loop includes it. Both arrays are indexed by the item's
    // own number, not by its place on the page.
    for (int item = kMonitorPages[0].firstItem; item <= kMonitorPages[0].lastItem; ++item) {
      poll.texts[std::size_t(item)] = ValueTextFromNumber(std::uint16_t(word));
      poll.words[std::size_t(item)] = word;
    }
    return poll;
  }
};

void TestStringGrid::showsWhatTheFillWrites_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("language");
  QTest::newRow("Pn3xx, Chinese") << 3 << 1;
  QTest::newRow("Pn5xx, English") << 5 << 0;
  QTest::newRow("Pn9xx") << 9 << 1;
}

void TestStringGrid::showsWhatTheFillWrites() {
  QFETCH(int, sheet);
  QFETCH(int, language);
  ValueStore store;
  for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
    // A parameter's number is its sheet times 100 plus its slot: sheet 3, slot 4 is 304.
    const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
    store.StoreDriveText(number, DefaultValueText(number));
  }
  // Applied before either fill, so that both grids are drawn from a store in the same state.
  store.RuntimeLimits.ApplyMaxSpeed(sheet, 3000);
  StringGrid shown;
  TextGrid printed;

  // The two calls differ in nothing but the grid they write to, so a difference found below comes
  // from how a grid keeps what it is given.
  FillSheet(static_cast<std::uint16_t>(sheet), store, language, shown);
  FillSheet(static_cast<std::uint16_t>(sheet), store, language, printed);

  // The sizes are compared first because QCOMPARE leaves the test on a mismatch: the loops below,
  // which run over the printed grid's size, then stay inside the shown one.
  QCOMPARE(shown.rowCount(), printed.RowCount());
  QCOMPARE(shown.columnCount(), printed.ColCount());
  for (int row = 0; row < printed.RowCount(); ++row) {
    for (int col = 0; col < printed.ColCount(); ++col) {
      QCOMPARE(shown.Cell(col, row), QString::fromStdString(printed.Cell(col, row)));
    }
  }
  for (int col = 0; col < printed.ColCount(); ++col) {
    QCOMPARE(shown.columnWidth(col), printed.ColWidth(col));
  }
}

void TestStringGrid::fixedCellsAreHeaders() {
  StringGrid grid;
  PrepareSheetGrid(0, 0, grid);
  // Cell calls of the grid take column then row, while Qt's item() takes row then column: this
  // writes the cell that item(1, 3) returns below.
  grid.SetCell(3, 1, "7");
  QVERIFY(!(grid.item(0, 3)->flags() & Qt::ItemIsSelectable));
  QVERIFY(!(grid.item(0, 3)->flags() & Qt::ItemIsEditable));
  QVERIFY(grid.item(1, 3)->flags() & Qt::ItemIsSelectable);
  QCOMPARE(grid.FixedRows(), 1);
  QCOMPARE(grid.FixedCols(), 1);
}

void TestStringGrid::refillRepaintsOnlyWhatChanged_data() {
  // Item n of the page is shown in row n + 1, under the header row, with its reading in column 1.
  // Item 2 is therefore expected at {1, 3}.
  QTest::addColumn<int>("changedItem");  // -1: every item reads as before
  QTest::addColumn<bool>("noted");       // the first value cell carries a note before the refill
  QTest::addColumn<QList<QPoint>>("changedCells");  // column, row
  QTest::newRow("the same readings") << -1 << false << QList<QPoint>{};
  QTest::newRow("the speed moved") << 0 << false << QList<QPoint>{{1, 1}};
  QTest::newRow("the torque command moved") << 2 << false << QList<QPoint>{{1, 3}};
  // No reading changes here; losing the note is by itself a change that the cell has to signal.
  QTest::newRow("a noted cell loses its note") << -1 << true << QList<QPoint>{{1, 1}};
}

// A monitor tick refills the whole page; only the cells that show something else change, so
// that the grid repaints no more than they.
void TestStringGrid::refillRepaintsOnlyWhatChanged() {
  QFETCH(int, changedItem);
  QFETCH(bool, noted);
  QFETCH(QList<QPoint>, changedCells);
  StringGrid grid;
  FillMonitorSheet(MotorPoll(16), '.', grid);
  if (noted) grid.SetCellNote(1, 1, "checked");
  MonitorPoll next = MotorPoll(16);
  // The text and the word are changed together, so that the poll stays consistent whichever of
  // them the fill looks at.
  if (changedItem >= 0) {
    next.texts[std::size_t(changedItem)] = ValueTextFromNumber(32);
    next.words[std::size_t(changedItem)] = 32;
  }
  // Made after the first fill and the note, so that it records the signals of the refill alone.
  QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);

  FillMonitorSheet(next, '.', grid);

  QList<QPoint> changed;
  // dataChanged carries the top-left and bottom-right cells of a range. Each range is spread into
  // its cells, and a cell signalled twice, say for its text and then for another role, is listed
  // once.
  for (const QList<QVariant>& change : changes) {
    const QModelIndex from = change.at(0).toModelIndex();
    const QModelIndex to = change.at(1).toModelIndex();
    for (int row = from.row(); row <= to.row(); ++row) {
      for (int col = from.column(); col <= to.column(); ++col) {
        if (!changed.contains(QPoint(col, row))) changed.append(QPoint(col, row));
      }
    }
  }
  QCOMPARE(changed, changedCells);
  // Holds for every row of the data: a refill leaves no note behind, whether or not one was set.
  QVERIFY(!grid.HasCellNote(1, 1));
  QCOMPARE(grid.Cell(1, 1), changedItem == 0 ? QString("32") : QString("16"));
}

}  // namespace qalt

// The grid is a widget, so the test needs the full application object that QTEST_MAIN makes.
QTEST_MAIN(qalt::TestStringGrid)
#include "tst_string_grid.moc"
