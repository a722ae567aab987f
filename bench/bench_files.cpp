// Time and CPU cost of File > Save's 311 reads and File > Open's 309 writes against the simulated
// drive, paced at the 9600-baud wire rate on a real pseudo-terminal. Each run is printed as a
// ratio to its wire time (20 characters of 10 bits at 9600 baud, about 20.8 ms, per exchange)
// together with the share of the wall time the program spent on the CPU.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <ctime>
#include <functional>
#include <iostream>

#include "app/clock.h"
#include "app/delay.h"
#include "app/shared_state.h"
#include "commands/parameter_transfer.h"
#include "commands/transfer_table.h"
#include "link/drive_connector.h"
#include "link/drive_link.h"
#include "link/port_factory.h"
#include "link/tmscomm.h"
#include "values/value_store.h"

namespace {

using namespace qalt;

constexpr double kWireMsPerExchange = 20.0 * 10.0 / 9600.0 * 1000.0;

// The program's side of the link, connected to the simulator's pseudo-terminal.
struct LinkUnderTest {
  SteadyClock clock;
  SharedState state;
  Delay delay{clock};
  TMSComm comm{MakePortFactory(clock)};
  DriveConnector connector{comm, state, delay};
  DriveLink link{comm, state, delay, clock};
  ValueStore store;
};

void MeasureRun(benchmark::State& state, std::size_t exchanges, const std::function<void()>& run) {
  double wallMs = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    run();
    cpuMs += 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    wallMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
            .count();
  }
  const double perRunMs = wallMs / double(state.iterations());
  const double wireMs = double(exchanges) * kWireMsPerExchange;
  state.counters["wall_ms"] = perRunMs;
  state.counters["wire_ms"] = wireMs;
  state.counters["ratio_to_wire"] = perRunMs / wireMs;
  state.counters["cpu_share_of_wall"] = cpuMs / wallMs;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);

  QProcess simulator;
  simulator.start(QCoreApplication::applicationDirPath() + "/qalt-drive-sim", {});
  if (!simulator.waitForStarted(5000) || !simulator.waitForReadyRead(5000)) {
    std::cerr << "qalt-drive-sim did not start\n";
    return 1;
  }
  const std::string device = simulator.readLine().trimmed().toStdString();

  LinkUnderTest side;
  side.comm.SetPortName(device);
  side.connector.OpenPort();
  if (!side.connector.ProbeUntilAnswered()) {
    std::cerr << "no answer from the simulated drive on " << device << '\n';
    return 1;
  }

  std::cout << "wire time: " << kTransferCount << " reads "
            << double(kTransferCount) * kWireMsPerExchange << " ms, " << kUploadCount << " writes "
            << double(kUploadCount) * kWireMsPerExchange << " ms\n";
  benchmark::RegisterBenchmark("SaveReadAll",
                               [&](benchmark::State& state) {
                                 MeasureRun(state, kTransferCount,
                                            [&] { ReadAllParameters(side.link, side.store, {}); });
                               })
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  benchmark::RegisterBenchmark("OpenUpload",
                               [&](benchmark::State& state) {
                                 MeasureRun(state, kUploadCount, [&] {
                                   const UploadResult result =
                                       UploadParameters(side.link, side.store, {});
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

  simulator.terminate();
  simulator.waitForFinished(3000);
  return 0;
}
