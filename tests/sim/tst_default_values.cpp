// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "catalogue/text_grid.h"
#include "sim/default_values.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace {

// The defaults assume a motor maximum speed (Pn904) of 3000 RPM, the N of the speed limits.
constexpr std::uint16_t kSpeedLimit = 3000;

// A value or limit cell split at its "-" separators into numbers; nothing when a part is not
// a number. A leading "-" belongs to the number.
std::optional<std::vector<long>> Groups(const std::string& cell) {
  if (cell.empty()) return std::nullopt;
  std::vector<long> groups;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = cell.find('-', start == 0 && cell[0] == '-' ? 1 : start);
    const std::string part = cell.substr(start, end == std::string::npos ? end : end - start);
    char* rest = nullptr;
    const long value = std::strtol(part.c_str(), &rest, 10);
    if (part.empty() || *rest != '\0') return std::nullopt;
    groups.push_back(value);
    if (end == std::string::npos) return groups;
    start = end + 1;
  }
}

}  // namespace

// A fresh simulated drive must hold values that the program's own sheets show within their
// limits, or the demo drive shows values the user could never enter.
class TestDefaultValues : public QObject {
  Q_OBJECT

 private slots:
  void everySlotHoldsAWord();
  void shownValuesLieWithinTheShownLimits_data();
  void shownValuesLieWithinTheShownLimits();
  void slotlessNumberHasNone();
};

void TestDefaultValues::everySlotHoldsAWord() {
  for (std::uint16_t number = 0; number < 1000; ++number) {
    if (!qalt::HasSlot(number)) continue;
    const std::string text = qalt::DefaultValueText(number);
    QVERIFY2(qalt::IsValueText(text), (qalt::ParameterName(number) + " " + text).c_str());
  }
}

void TestDefaultValues::shownValuesLieWithinTheShownLimits_data() {
  QTest::addColumn<int>("sheet");
  for (const int sheet : {0, 1, 2, 3, 4, 5, 6, 7, 9}) {
    QTest::newRow(qalt::SheetCaption(sheet).c_str()) << sheet;
  }
}

// Rendered as the sheet shows it, each value lies between its Min and Max cells, group by
// group for the digit rows.
void TestDefaultValues::shownValuesLieWithinTheShownLimits() {
  QFETCH(int, sheet);
  qalt::ValueStore store{qalt::CatalogueValueSets()};
  for (int index = 0; index < qalt::kSheetSlotCount[sheet]; ++index) {
    const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
    store.StoreDriveText(number, qalt::DefaultValueText(number));
  }
  store.RuntimeLimits.ApplyMaxSpeed(sheet, kSpeedLimit);
  qalt::TextGrid grid;
  qalt::FillSheet(static_cast<std::uint16_t>(sheet), store, 0, grid);

  for (int row = 1; row < grid.RowCount(); ++row) {
    const std::string label = grid.Cell(0, row) + " " + grid.Cell(3, row);
    if (grid.Cell(5, row) == "---") continue;
    const auto value = Groups(grid.Cell(3, row));
    const auto min = Groups(grid.Cell(5, row));
    const auto max = Groups(grid.Cell(6, row));
    QVERIFY2(value && min && max, label.c_str());
    QCOMPARE(value->size(), max->size());
    for (std::size_t g = 0; g < value->size(); ++g) {
      QVERIFY2((*min)[g] <= (*value)[g] && (*value)[g] <= (*max)[g], label.c_str());
    }
  }
}

void TestDefaultValues::slotlessNumberHasNone() {
  QCOMPARE(qalt::DefaultValueText(4), std::string("None"));
  QCOMPARE(qalt::DefaultValueText(989), std::string("None"));
}

QTEST_APPLESS_MAIN(TestDefaultValues)
#include "tst_default_values.moc"
