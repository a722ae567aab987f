// Time and CPU cost of one read and one write exchange against the simulated drive, paced at
// the 9600-baud wire rate on a real pseudo-terminal. Each figure is printed as a ratio to the
// wire time of an exchange: 20 characters of 10 bits at 9600 baud, about 20.8 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <ctime>
#include <iostream>

#include "bench/paced_drive.h"

namespace {

using namespace qalt;
using bench::kWireMsPerExchange;

template <typename Exchange>
void MeasureExchanges(benchmark::State& state, Exchange exchange) {
  const auto wallStart = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) exchange();
  const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
          .count();
  const double perExchangeMs = wallMs / double(state.iterations());
  state.counters["ms_per_exchange"] = perExchangeMs;
  state.counters["ratio_to_wire"] = perExchangeMs / kWireMsPerExchange;
  state.counters["cpu_share_of_wall"] = cpuMs / wallMs;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);

  bench::PacedDrive side;
  if (!side.Connected()) return 1;

  std::cout << "wire time per exchange: " << kWireMsPerExchange << " ms\n";
  benchmark::RegisterBenchmark(
      "ReadExchange",
      [&](benchmark::State& state) {
        MeasureExchanges(state, [&] { benchmark::DoNotOptimize(side.link.ReadParameter(904)); });
      })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(200);
  benchmark::RegisterBenchmark("WriteExchange",
                               [&](benchmark::State& state) {
                                 MeasureExchanges(state, [&] {
                                   benchmark::DoNotOptimize(side.link.WriteParameter(100, "07D0"));
                                 });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(200);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
