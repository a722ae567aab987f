// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "monitor/monitor_poll.h"
#include "values/value_store.h"

namespace qalt {

// The quantities of one monitor tick: the polled page's rows, in the units shown.
struct MonitorSample {
  std::int64_t timeMs = 0;  // since the monitor started
  int page = 0;
  std::vector<std::optional<double>> values;  // one per row of the page; none if unreadable
};

// The polled page's values as the grid shows them, as numbers.
MonitorSample TakeSample(const MonitorPoll& poll, std::int64_t timeMs);
// The same for page `page`, from the texts and words the store holds.
MonitorSample TakeSample(int page, std::int64_t timeMs, const ValueStore& store);

// Every sample since the monitor started, up to a bound; the oldest go first.
class SampleLog {
 public:
  // One hour at five samples a second.
  static constexpr std::size_t kDefaultCapacity = 18000;

  explicit SampleLog(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  void Clear();
  void Add(MonitorSample sample);
  const std::deque<MonitorSample>& Samples() const { return samples_; }
  // The pages polled since the start, in page order.
  std::vector<int> PagesSeen() const;

  // "time_ms", then one column per row of every page polled, named with its unit; one line per
  // sample, empty where a sample has no value for a column.
  void WriteCsv(std::ostream& out) const;

 private:
  std::size_t capacity_;
  std::deque<MonitorSample> samples_;
  std::vector<bool> pagesSeen_ = std::vector<bool>(3, false);
};

// The CSV header and one line for a sample, over the given pages' columns.
std::string CsvHeader(const std::vector<int>& pages);
std::string CsvLine(const MonitorSample& sample, const std::vector<int>& pages);

}  // namespace qalt
