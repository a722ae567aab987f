// Time and CPU cost of one read and one write exchange against the simulated drive, paced at
// the 9600-baud wire rate on a real pseudo-terminal. Each figure is printed as a ratio to the
// wire time of an exchange: 20 characters of 10 bits at 9600 baud, about 20.8 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <ctime>
#include <iostream>

#include "app/clock.h"
#include "app/delay.h"
#include "app/shared_state.h"
#include "link/drive_connector.h"
#include "link/drive_link.h"
#include "link/port_factory.h"
#include "link/tmscomm.h"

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
};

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

  simulator.terminate();
  simulator.waitForFinished(3000);
  return 0;
}
