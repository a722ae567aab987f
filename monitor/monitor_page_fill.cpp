// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/monitor_page_fill.h"

#include <algorithm>

#include "monitor/fixed_decimal.h"
#include "values/conversion_error.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Turns a page's polled items into the text and numbers a row shows, and lays them out in a
// three-column grid. FormatMonitorValue does the conversion; the overloads that take a store first
// build a MonitorPoll from it, so both sources are formatted by the same code. A result without a
// number marks a text that could not be read, and FillMonitorPage collects those for its caller.
constexpr int kColumnWidths[kMonitorColumns] = {240, 100, 60};

// Runs the real conversion and drops its result, so a text that passes here also converts without
// throwing in FormatMonitorValue.
bool IsReadable(const std::string& text) {
  try {
    ValueTextToUnsigned(text);
    return true;
  } catch (const ConversionError&) {
    return false;
  }
}

}  // namespace

// Finds one unbroken run, so it relies on a page's rows standing together in the table, which the
// header's static_assert checks. Page 1 gives first 4 and last 9, five rows. For an unknown page
// both indices stop at the table's end and the span is empty.
std::span<const MonitorRow> MonitorRows(int page) {
  std::size_t first = 0;
  while (first < kMonitorRows.size() && kMonitorRows[first].page != page) ++first;
  std::size_t last = first;
  while (last < kMonitorRows.size() && kMonitorRows[last].page == page) ++last;
  return std::span<const MonitorRow>(kMonitorRows).subspan(first, last - first);
}

std::string MonitorPageOptionName(int page) {
  if (page < 0 || page >= kMonitorPageCount) return {};
  std::string name(kMonitorPages[static_cast<std::size_t>(page)].caption);
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::optional<int> MonitorPageNamed(std::string_view name) {
  for (int page = 0; page < kMonitorPageCount; ++page) {
    if (MonitorPageOptionName(page) == name) return page;
  }
  return std::nullopt;
}

MonitorValue FormatMonitorValue(const MonitorRow& row, const MonitorPoll& poll, char decimalPoint) {
  const std::string& text = poll.texts[static_cast<std::size_t>(row.item)];
  if (row.form == MonitorForm::Wide32) {
    const std::string& low = poll.texts[static_cast<std::size_t>(row.lowItem)];
    if (!IsReadable(text + low) || text.size() + low.size() > 8) return {text + " " + low, {}};
    // The joined text converts as one number with the high word's digits in front. The cast then
    // gives it a sign: 4294967295 shows as -1.
    const auto value = static_cast<std::int32_t>(ValueTextToUnsigned(text + low));
    return {std::to_string(value), double(value)};
  }
  const std::optional<std::int16_t>& word = poll.words[static_cast<std::size_t>(row.item)];
  // A missing word means the text was not decoded, so it is passed on as it came, with no number.
  if (!IsReadable(text) || !word) return {text, {}};
  if (row.form == MonitorForm::Integer) return {std::to_string(*word), double(*word)};
  // The product is rounded to single precision before it is written with its decimals.
  const float product = static_cast<float>(row.scale * *word);
  // The number is the rounded float widened again: 0.1 times 123 shows as 12.3 but is returned as
  // about 12.3000002.
  return {FixedDecimal(product, row.decimals, decimalPoint), double(product)};
}

MonitorValue FormatMonitorValue(const MonitorRow& row, const ValueStore& store, char decimalPoint) {
  return FormatMonitorValue(row, MonitorPollOf(store, row.page), decimalPoint);
}

void PrepareMonitorGrid(int page, CellSink& grid) {
  grid.SetColCount(kMonitorColumns);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  for (int col = 0; col < kMonitorColumns; ++col) grid.SetColWidth(col, kColumnWidths[col]);
  grid.SetRowCount(static_cast<int>(MonitorRows(page).size()) + 1);
  for (int col = 0; col < kMonitorColumns; ++col)
    grid.SetCell(col, 0, std::string(kMonitorHeaders[std::size_t(col)]));
}

int TallestMonitorGridRows() {
  std::size_t rows = 0;
  for (int page = 0; page < static_cast<int>(kMonitorPages.size()); ++page) {
    rows = std::max(rows, MonitorRows(page).size());
  }
  return static_cast<int>(rows) + 1;
}

std::vector<std::string> FillMonitorPage(const MonitorPoll& poll, char decimalPoint,
                                         CellSink& grid) {
  PrepareMonitorGrid(poll.page, grid);
  std::vector<std::string> unreadable;
  // Row 0 holds the headers that PrepareMonitorGrid wrote.
  int r = 1;
  for (const MonitorRow& row : MonitorRows(poll.page)) {
    const MonitorValue value = FormatMonitorValue(row, poll, decimalPoint);
    if (!value.number) unreadable.push_back(value.text);
    grid.SetCell(0, r, std::string(row.name));
    grid.SetCell(kMonitorValueColumn, r, value.text);
    grid.SetCell(2, r, std::string(row.unit));
    ++r;
  }
  return unreadable;
}

std::vector<std::string> FillMonitorPage(int page, const ValueStore& store, char decimalPoint,
                                         CellSink& grid) {
  return FillMonitorPage(MonitorPollOf(store, page), decimalPoint, grid);
}

}  // namespace qalt
