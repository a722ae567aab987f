// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/sample_log.h"

#include "monitor/fixed_decimal.h"
#include "monitor/monitor_page_fill.h"

namespace qalt {

// Turns polls into samples, keeps a bounded run of them and writes them as CSV. A sample holds one
// value per row in the order MonitorRows gives, and CsvHeader and CsvLine walk the same rows over
// the same page list, which keeps values under their headings.
MonitorSample TakeSample(const MonitorPoll& poll, std::int64_t timeMs) {
  MonitorSample sample;
  sample.timeMs = timeMs;
  sample.page = poll.page;
  for (const MonitorRow& row : MonitorRows(poll.page)) {
    sample.values.push_back(FormatMonitorValue(row, poll, '.').number);
  }
  return sample;
}

MonitorSample TakeSample(int page, std::int64_t timeMs, const ValueStore& store) {
  return TakeSample(MonitorPollOf(store, page), timeMs);
}

void SampleLog::Clear() {
  samples_.clear();
  pagesSeen_.assign(pagesSeen_.size(), false);
}

void SampleLog::Add(MonitorSample sample) {
  // The flag outlives the samples: a page keeps its columns even after its last sample was
  // dropped. A page number outside the flags is logged without getting columns.
  if (sample.page >= 0 && sample.page < static_cast<int>(pagesSeen_.size())) {
    pagesSeen_[static_cast<std::size_t>(sample.page)] = true;
  }
  samples_.push_back(std::move(sample));
  while (samples_.size() > capacity_) samples_.pop_front();
}

std::vector<int> SampleLog::PagesSeen() const {
  std::vector<int> pages;
  for (std::size_t page = 0; page < pagesSeen_.size(); ++page) {
    if (pagesSeen_[page]) pages.push_back(static_cast<int>(page));
  }
  return pages;
}

void SampleLog::WriteCsv(std::ostream& out) const {
  // One page list serves the header and each line, so they have the same columns.
  const std::vector<int> pages = PagesSeen();
  out << CsvHeader(pages) << '\n';
  for (const MonitorSample& sample : samples_) out << CsvLine(sample, pages) << '\n';
}

std::string CsvHeader(const std::vector<int>& pages) {
  std::string header = "time_ms";
  for (const int page : pages) {
    for (const MonitorRow& row : MonitorRows(page)) {
      header += "," + std::string(row.name) + " [" + std::string(row.unit) + "]";
    }
  }
  return header;
}

std::string CsvLine(const MonitorSample& sample, const std::vector<int>& pages) {
  std::string line = std::to_string(sample.timeMs);
  for (const int page : pages) {
    const std::span<const MonitorRow> rows = MonitorRows(page);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The comma comes before the test so that a missing value still takes its column: with pages
      // 0 and 1, a sample of page 0 ends in five empty fields.
      line += ',';
      if (page == sample.page && i < sample.values.size() && sample.values[i]) {
        line += FixedDecimal(*sample.values[i], rows[i].decimals);
      }
    }
  }
  return line;
}

}  // namespace qalt
