// SPDX-License-Identifier: GPL-3.0-or-later
// The online monitor's costs: the refresh period each page achieves against the simulated drive
// paced at 9600 baud on a real pseudo-terminal, and the time one tick spends drawing the grid
// and the trend plot over each of its time windows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <iostream>

#include "bench/paced_drive.h"
#include "catalogue/catalogue.h"
#include "gui/monitor/trend_plot.h"
#include "gui/widgets/string_grid.h"
#include "monitor/monitor_page_fill.h"
#include "monitor/monitor_pages.h"
#include "monitor/monitor_poll.h"
#include "monitor/sample_log.h"

namespace {

using namespace qalt;

// Ticks a 200 ms timer as the monitor does and reports the achieved period and poll time.
void MeasurePage(benchmark::State& state, bench::PacedDrive& side, int page) {
  constexpr int kTicks = 15;
  for (auto _ : state) {
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(200);
    timer.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceStart;
    qint64 firstTick = -1;
    qint64 lastTick = 0;
    double pollMs = 0;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      const qint64 now = sinceStart.nsecsElapsed();
      if (firstTick < 0) firstTick = now;
      lastTick = now;
      QElapsedTimer poll;
      poll.start();
      StoreMonitorPoll(PollMonitorPage(side.link, page), side.store);
      pollMs += double(poll.nsecsElapsed()) / 1e6;
      if (++ticks == kTicks) loop.quit();
    });
    sinceStart.start();
    timer.start();
    loop.exec();
    state.counters["period_ms"] = double(lastTick - firstTick) / 1e6 / (kTicks - 1);
    state.counters["poll_ms"] = pollMs / kTicks;
  }
}

// One tick's drawing of the "Pulse" page's five traces, with an hour of samples already in the
// log and the plot showing `window` of them: the grid filled and the plot given the sample; with
// `paint`, both also painted at once, as the screen will.
void MeasureDrawing(benchmark::State& state, TrendPlot::Window window, bool paint) {
  constexpr int kPage = 1;
  ValueStore store{CatalogueValueSets()};
  for (int item = 0; item < kMonitorItemCount; ++item) {
    store.StoreMonitorText(item, "0123", MonitorReading::Decode);
  }
  StringGrid grid;
  TrendPlot plot;
  grid.resize(600, 300);
  plot.resize(900, 300);
  grid.show();
  plot.show();
  plot.ShowPage(kPage);
  plot.SetWindow(window);
  SampleLog log;
  std::int64_t timeMs = 0;
  for (std::size_t i = 0; i < SampleLog::kDefaultCapacity; ++i, timeMs += 200) {
    store.MonitorWords[11] = static_cast<std::int16_t>(timeMs / 200 % 100 - 50);
    log.Add(TakeSample(kPage, timeMs, store));
  }
  plot.Rebuild(log);
  for (auto _ : state) {
    store.MonitorWords[11] = static_cast<std::int16_t>(timeMs / 200 % 100 - 50);
    FillMonitorPage(kPage, store, '.', grid);
    plot.AddSample(TakeSample(kPage, timeMs, store));
    timeMs += 200;
    if (!paint) continue;
    grid.repaint();
    plot.repaint();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);

  bench::PacedDrive side;
  if (!side.Connected()) return 1;
  side.state.EnterMonitorMode();

  for (int page = 0; page < kMonitorPageCount; ++page) {
    const std::string name =
        "MonitorPeriod/" + std::string(kMonitorPages[std::size_t(page)].caption);
    benchmark::RegisterBenchmark(
        name.c_str(), [&side, page](benchmark::State& state) { MeasurePage(state, side, page); })
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  const std::pair<const char*, TrendPlot::Window> windows[] = {
      {"60s", TrendPlot::Window::OneMinute},
      {"5min", TrendPlot::Window::FiveMinutes},
      {"WholeHour", TrendPlot::Window::WholeLog}};
  for (const auto& [label, window] : windows) {
    for (const bool paint : {false, true}) {
      const std::string name =
          std::string(paint ? "UpdateAndPaintGridAndPlot/" : "UpdateGridAndPlot/") + label;
      benchmark::RegisterBenchmark(name.c_str(), MeasureDrawing, window, paint)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
