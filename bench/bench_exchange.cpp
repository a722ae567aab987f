// SPDX-License-Identifier: GPL-3.0-or-later
// Time and CPU cost of one read and one write exchange against the simulated drive, paced at
// the 9600-baud wire rate on a real pseudo-terminal. Each figure is printed as a ratio to the
// wire time of an exchange: 20 characters of 10 bits at 9600 baud, about 20.8 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <iostream>

#include "bench/paced_drive.h"
#include "values/parameter_number.h"

using namespace qalt;
using bench::kWireMsPerExchange;
using bench::MeasureAgainstWire;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);

  bench::PacedDrive side;
  if (!side.Connected()) return 1;

  std::cout << "wire time per exchange: " << kWireMsPerExchange << " ms\n";
  benchmark::RegisterBenchmark(
      "ReadExchange",
      [&](benchmark::State& state) {
        MeasureAgainstWire(state, 1, [&] {
          benchmark::DoNotOptimize(side.link.ReadParameter(kMaxSpeedParameter));
        });
      })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(200);
  benchmark::RegisterBenchmark("WriteExchange",
                               [&](benchmark::State& state) {
                                 MeasureAgainstWire(state, 1, [&] {
                                   benchmark::DoNotOptimize(side.link.WriteParameter(
                                       ConfirmedWrite::Entry(side.link.Connection(), 100, "07D0")));
                                 });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(200);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
