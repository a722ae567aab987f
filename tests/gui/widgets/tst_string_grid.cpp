// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "catalogue/text_grid.h"
#include "gui/sheets/pm_data_form.h"
#include "gui/widgets/string_grid.h"
#include "monitor/monitor_page_fill.h"
#include "sim/default_values.h"
#include "support/dark_palette.h"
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
  void entryConfirmedWhileABoxClosesItsEditor();
  void refillRepaintsOnlyWhatChanged_data();
  void refillRepaintsOnlyWhatChanged();
  void columnsShowTheirTextsWhole_data();
  void columnsShowTheirTextsWhole();
  void marksAndHeadersReadUnderThePalette_data();
  void marksAndHeadersReadUnderThePalette();

 private:
  // A poll of the "Motor" page reading `word` for each of its items.
  static MonitorPoll MotorPoll(std::int16_t word) {
    MonitorPoll poll;
    poll.page = 0;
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
  ValueStore store{CatalogueValueSets()};
  for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
    const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
    store.StoreDriveText(number, DefaultValueText(number));
  }
  store.RuntimeLimits.ApplyMaxSpeed(sheet, 3000);
  StringGrid shown;
  TextGrid printed;

  FillSheet(static_cast<std::uint16_t>(sheet), store, language, shown);
  FillSheet(static_cast<std::uint16_t>(sheet), store, language, printed);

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
  grid.SetCell(3, 1, "7");
  QVERIFY(!(grid.item(0, 3)->flags() & Qt::ItemIsSelectable));
  QVERIFY(!(grid.item(0, 3)->flags() & Qt::ItemIsEditable));
  QVERIFY(grid.item(1, 3)->flags() & Qt::ItemIsSelectable);
  QCOMPARE(grid.FixedRows(), 1);
  QCOMPARE(grid.FixedCols(), 1);
}

// Confirming an entry may show a box (a value out of range), and the box's event loop may close
// the editor and delete it (a redraw under it): Enter must not use the editor afterwards.
void TestStringGrid::entryConfirmedWhileABoxClosesItsEditor() {
  StringGrid grid;
  PrepareSheetGrid(0, 0, grid);
  grid.SetCell(3, 1, "7");
  grid.SetEditing(true);
  grid.setCurrentCell(1, 3);
  grid.edit(grid.currentIndex());
  auto* editor = grid.findChild<QLineEdit*>();
  QVERIFY(editor != nullptr);
  QStringList confirmed;
  grid.OnEntryConfirmed = [&](int, const QString& text) {
    confirmed << text;
    grid.DropEntry();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };

  QTest::keyClick(editor, Qt::Key_Return);

  QCOMPARE(confirmed, QStringList{"7"});
  QVERIFY(!grid.EntryOpen());
  QVERIFY(grid.findChild<QLineEdit*>() == nullptr);
}

void TestStringGrid::refillRepaintsOnlyWhatChanged_data() {
  QTest::addColumn<int>("changedItem");  // -1: every item reads as before
  QTest::addColumn<bool>("noted");       // the first value cell carries a note before the refill
  QTest::addColumn<QList<QPoint>>("changedCells");  // column, row
  QTest::newRow("the same readings") << -1 << false << QList<QPoint>{};
  QTest::newRow("the speed moved") << 0 << false << QList<QPoint>{{1, 1}};
  QTest::newRow("the torque command moved") << 2 << false << QList<QPoint>{{1, 3}};
  QTest::newRow("a noted cell loses its note") << -1 << true << QList<QPoint>{{1, 1}};
}

// A monitor tick refills the whole page; only the cells that show something else change, so
// that the grid repaints no more than they.
void TestStringGrid::refillRepaintsOnlyWhatChanged() {
  QFETCH(int, changedItem);
  QFETCH(bool, noted);
  QFETCH(QList<QPoint>, changedCells);
  StringGrid grid;
  FillMonitorPage(MotorPoll(16), '.', grid);
  if (noted) grid.SetCellNote(1, 1, "checked");
  MonitorPoll next = MotorPoll(16);
  if (changedItem >= 0) {
    next.texts[std::size_t(changedItem)] = ValueTextFromNumber(32);
    next.words[std::size_t(changedItem)] = 32;
  }
  QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);

  FillMonitorPage(next, '.', grid);

  QList<QPoint> changed;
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
  QVERIFY(!grid.HasCellNote(1, 1));
  QCOMPARE(grid.Cell(1, 1), changedItem == 0 ? QString("32") : QString("16"));
}

void TestStringGrid::columnsShowTheirTextsWhole_data() {
  QTest::addColumn<int>("pointSize");  // of the grid's font
  QTest::addColumn<int>("sheet");
  QTest::addColumn<std::int32_t>("language");
  // The grid remembers how wide each text is: a font that grows between fills must not leave
  // it with the small font's widths.
  QTest::addColumn<bool>("fontGrowsAfterAFill");
  QTest::newRow("Pn1xx in English") << 9 << 1 << std::int32_t{0} << false;
  QTest::newRow("Pn0xx in English") << 9 << 0 << std::int32_t{0} << false;
  QTest::newRow("Pn1xx in Chinese") << 9 << 1 << std::int32_t{1} << false;
  QTest::newRow("Pn1xx, large font") << 16 << 1 << std::int32_t{1} << false;
  QTest::newRow("Pn5xx, large font") << 16 << 5 << std::int32_t{0} << false;
  QTest::newRow("Pn1xx, font grown after a fill") << 16 << 1 << std::int32_t{0} << true;
}

// The sheets' column widths were chosen for a small font; the window's fill widens a column
// rather than cutting its texts off ("S,P,T(Immediat...") in a larger one.
void TestStringGrid::columnsShowTheirTextsWhole() {
  QFETCH(int, pointSize);
  QFETCH(int, sheet);
  QFETCH(std::int32_t, language);
  QFETCH(bool, fontGrowsAfterAFill);
  StringGrid grid;
  ValueStore store{CatalogueValueSets()};
  for (const CatalogueRow& row : SheetRows(sheet)) {
    store.StoreDriveText(row.number, DefaultValueText(row.number));
  }
  TPmDataForm form(store, language, grid);
  QFont font = grid.font();
  if (fontGrowsAfterAFill) {
    font.setPointSize(8);
    grid.setFont(font);
    form.FillSheet(static_cast<std::uint16_t>(sheet));
  }
  font.setPointSize(pointSize);
  grid.setFont(font);
  form.FillSheet(static_cast<std::uint16_t>(sheet));

  // An item view draws its text inside a margin on either side, and elides what does not fit.
  const int margins =
      (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) * 2;
  const QFontMetrics metrics(grid.font());
  for (int col = 0; col < grid.columnCount(); ++col) {
    for (int row = 0; row < grid.rowCount(); ++row) {
      const QString text = grid.Cell(col, row);
      QVERIFY2(metrics.horizontalAdvance(text) + margins <= grid.columnWidth(col),
               qPrintable(QString("%1 is wider than column %2").arg(text).arg(col)));
    }
  }
}

namespace {

using test::Contrast;
using test::DarkPalette;

// The colour a cell's text is painted in, and the one behind it.
std::pair<QColor, QColor> Painted(const StringGrid& grid, int col, int row) {
  const QTableWidgetItem* cell = grid.item(row, col);
  const QBrush text = cell->foreground();
  const QBrush back = cell->background();
  return {text.style() == Qt::NoBrush ? grid.palette().color(QPalette::Text) : text.color(),
          back.style() == Qt::NoBrush ? grid.palette().color(QPalette::Base) : back.color()};
}

}  // namespace

void TestStringGrid::marksAndHeadersReadUnderThePalette_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light palette") << false;
  QTest::newRow("dark palette") << true;
}

// The amber and pale blue marks are light under any palette: their text must not be the dark
// palette's light text. A header is the palette's button with its button text.
void TestStringGrid::marksAndHeadersReadUnderThePalette() {
  QFETCH(bool, dark);
  StringGrid grid;
  if (dark) grid.setPalette(DarkPalette());
  grid.SetRowCount(4);
  grid.SetColCount(2);
  grid.SetFixedRows(1);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 2; ++col) grid.SetCell(col, row, "Pn100");
  }
  grid.SetCellNote(1, 1, "The drive did not accept this value", StringGrid::NoteKind::Warning);
  grid.SetCellNote(1, 2, "Takes effect after a restart", StringGrid::NoteKind::Reminder);

  for (const auto& [col, row] : {std::pair{0, 0}, {1, 1}, {1, 2}, {1, 3}}) {
    const auto [text, back] = Painted(grid, col, row);
    QVERIFY2(Contrast(text, back) >= 4.5, qPrintable(QString("cell %1,%2: %3 on %4, contrast %5")
                                                         .arg(col)
                                                         .arg(row)
                                                         .arg(text.name(), back.name())
                                                         .arg(Contrast(text, back))));
  }
  // A mark taken away leaves the palette's own colours.
  grid.SetCellNote(1, 1, QString());
  QCOMPARE(grid.item(1, 1)->foreground().style(), Qt::NoBrush);
}

}  // namespace qalt

QTEST_MAIN(qalt::TestStringGrid)
#include "tst_string_grid.moc"
