#include <QTest>

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "catalogue/text_grid.h"
#include "gui/app/string_grid.h"
#include "sim/default_values.h"

namespace qalt {

// The main window's grid shows a sheet exactly as qaltctl prints it: both are rendered by the
// same fill.
class TestStringGrid : public QObject {
  Q_OBJECT

 private slots:
  void showsWhatTheFillWrites_data();
  void showsWhatTheFillWrites();
  void fixedCellsAreHeaders();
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

}  // namespace qalt

QTEST_MAIN(qalt::TestStringGrid)
#include "tst_string_grid.moc"
