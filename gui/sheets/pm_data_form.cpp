// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheets/pm_data_form.h"

#include <QLocale>

#include "catalogue/sheet_fill.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/string_grid.h"
#include "monitor/monitor_page_fill.h"

namespace qalt {
namespace {

// The monitor grid as the window shows it: the headers, names and units the core writes in
// English are put in the window's language on their way in; the values pass as they are.
class TranslatedMonitorGrid final : public CellSink {
 public:
  explicit TranslatedMonitorGrid(CellSink& grid) : grid_(grid) {}

  void SetColCount(int count) override { grid_.SetColCount(count); }
  void SetRowCount(int count) override { grid_.SetRowCount(count); }
  void SetFixedCols(int count) override { grid_.SetFixedCols(count); }
  void SetFixedRows(int count) override { grid_.SetFixedRows(count); }
  void SetColWidth(int col, int width) override { grid_.SetColWidth(col, width); }
  void SetCell(int col, int row, const std::string& text) override {
    if (row > 0 && col == kMonitorValueColumn) {
      grid_.SetCell(col, row, text);
    } else {
      grid_.SetCell(col, row, CoreText(std::string_view(text)).toStdString());
    }
  }

 private:
  CellSink& grid_;
};

}  // namespace

TPmDataForm::TPmDataForm(const ValueStore& store, const std::int32_t& language, StringGrid& grid)
    : QWidget(nullptr), store_(store), language_(language), grid_(grid) {
  setObjectName("PmDataForm");
  // Never shown: it only fills the grid.
  setWindowTitle(QStringLiteral("PmDataForm"));
}

std::vector<UnreadableValue> TPmDataForm::FillSheet(std::uint16_t sheet) {
  std::vector<UnreadableValue> unreadable = qalt::FillSheet(sheet, store_, language_, grid_);
  grid_.WidenColumnsToTexts();
  return unreadable;
}

std::vector<std::string> TPmDataForm::FillMonitorPage(const MonitorPoll& poll) {
  const QString point = QLocale().decimalPoint();
  TranslatedMonitorGrid grid(grid_);
  std::vector<std::string> unreadable =
      qalt::FillMonitorPage(poll, point.isEmpty() ? '.' : point.front().toLatin1(), grid);
  grid_.WidenColumnsToTexts();
  return unreadable;
}

}  // namespace qalt
