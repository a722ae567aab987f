// SPDX-License-Identifier: GPL-3.0-or-later
// The monitor's value forms fed arbitrary item texts: every page fills, unreadable texts show
// as they came, and the samples and CSV lines are made without fault.
#include <cstdlib>

#include "catalogue/catalogue.h"
#include "catalogue/text_grid.h"
#include "fuzz/fuzz_input.h"
#include "monitor/monitor_page_fill.h"
#include "monitor/sample_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qalt;
  fuzz::FuzzInput input(data, size);
  ValueStore store{CatalogueValueSets()};
  for (int item = 0; item < kMonitorItemCount; ++item) {
    store.StoreMonitorText(item, input.Text(input.Byte() % 9), MonitorReading::Decode);
  }
  const char decimalPoint = input.Byte() % 2 ? ',' : '.';
  SampleLog log(4);
  for (int page = 0; page < kMonitorPageCount; ++page) {
    TextGrid grid;
    const std::vector<std::string> unreadable = FillMonitorPage(page, store, decimalPoint, grid);
    if (grid.RowCount() != static_cast<int>(MonitorRows(page).size()) + 1) std::abort();
    const MonitorSample sample = TakeSample(page, page * 200, store);
    std::size_t missing = 0;
    for (const auto& value : sample.values) missing += value ? 0 : 1;
    if (missing != unreadable.size()) std::abort();
    log.Add(sample);
    CsvLine(sample, log.PagesSeen());
  }
  return 0;
}
