// SPDX-License-Identifier: GPL-3.0-or-later
// Time and CPU cost of File > Save's 311 reads and File > Open's 309 writes against the simulated
// drive, paced at the 9600-baud wire rate on a real pseudo-terminal. Each run is printed as a
// ratio to its wire time (20 characters of 10 bits at 9600 baud, about 20.8 ms, per exchange)
// together with the share of the wall time the program spent on the CPU.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <iostream>
#include <set>

#include "bench/paced_drive.h"
#include "parameter_files/parameter_transfer.h"
#include "parameter_files/transfer_table.h"

using namespace qalt;
using bench::kWireMsPerExchange;
using bench::MeasureAgainstWire;

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);

  bench::PacedDrive side;
  if (!side.Connected()) return 1;

  std::cout << "wire time: " << kTransferCount << " reads "
            << double(kTransferCount) * kWireMsPerExchange << " ms, " << kUploadCount << " writes "
            << double(kUploadCount) * kWireMsPerExchange << " ms\n";
  benchmark::RegisterBenchmark("SaveReadAll",
                               [&](benchmark::State& state) {
                                 MeasureAgainstWire(state, kTransferCount, [&] {
                                   ReadAllParameters(side.link, side.store, {});
                                 });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  // A whole file: every parameter Open writes, with the values Save read.
  const std::vector<std::uint16_t> uploaded = UploadNumbers();
  const std::set<std::uint16_t> fileNumbers(uploaded.begin(), uploaded.end());
  benchmark::RegisterBenchmark("OpenUpload",
                               [&](benchmark::State& state) {
                                 MeasureAgainstWire(state, kUploadCount, [&] {
                                   const UploadResult result =
                                       UploadParameters(side.link, side.store, fileNumbers,
                                                        side.link.Connection(), {});
                                   if (result.refused || result.written != kUploadCount) {
                                     state.SkipWithError("the upload did not complete");
                                   }
                                 });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
