// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/cell_sink.h"
#include "core/translatable.h"
#include "monitor/monitor_pages.h"
#include "monitor/monitor_poll.h"
#include "values/value_store.h"

namespace qalt {

// The monitor grid's columns: the row's name, its value as the drive sent it, its unit. Every
// text but the values is marked: the window shows it in its own language.
inline constexpr int kMonitorColumns = 3;
inline constexpr int kMonitorValueColumn = 1;
inline constexpr std::array<std::string_view, kMonitorColumns> kMonitorHeaders = {
    QALT_TRANSLATABLE("CoreText", "Item"), QALT_TRANSLATABLE("CoreText", "Value"),
    QALT_TRANSLATABLE("CoreText", "Unit")};

// A monitor row's value as shown, and as a number where its text could be read.
struct MonitorValue {
  std::string text;
  std::optional<double> number;
};

// The Value cell of a row, with `decimalPoint` between the whole and the decimal digits. A text
// the drive sent that cannot be read is shown as it came.
MonitorValue FormatMonitorValue(const MonitorRow& row, const MonitorPoll& poll, char decimalPoint);
// The same, from the texts and words the store holds.
MonitorValue FormatMonitorValue(const MonitorRow& row, const ValueStore& store, char decimalPoint);

// Shapes the grid for a monitor page: three columns, the header row "Item", "Value", "Unit".
void PrepareMonitorGrid(int page, CellSink& grid);
// The grid rows of the page with the most, its header row included.
int TallestMonitorGridRows();

// Writes every row of the polled page; returns the item texts that could not be read.
std::vector<std::string> FillMonitorPage(const MonitorPoll& poll, char decimalPoint,
                                         CellSink& grid);
// The same for page `page`, from the texts and words the store holds.
std::vector<std::string> FillMonitorPage(int page, const ValueStore& store, char decimalPoint,
                                         CellSink& grid);

}  // namespace qalt
