// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/catalogue/pm_data_form.h"

#include <QLocale>

#include "catalogue/sheet_fill.h"
#include "gui/app/string_grid.h"
#include "monitor/monitor_sheet.h"

namespace qalt {

// Fills the grid it was given with a parameter sheet or the monitor's values, by way of the free
// functions of the same names. Both paths widen the columns afterwards, when the texts are known,
// and return what could not be read.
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

std::vector<std::string> TPmDataForm::FillMonitorSheet(const MonitorPoll& poll) {
  const QString point = QLocale().decimalPoint();
  // Takes the decimal sign of the default locale, or a point if that is empty.
  std::vector<std::string> unreadable =
      qalt::FillMonitorSheet(poll, point.isEmpty() ? '.' : point.front().toLatin1(), grid_);
  grid_.WidenColumnsToTexts();
  return unreadable;
}

}  // namespace qalt
