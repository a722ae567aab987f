// SPDX-License-Identifier: GPL-3.0-or-later
// `qaltctl read` of 200 parameters and `qaltctl save`, their start and connect included, against
// a client of the same simulated drive that probes it once and reads the same parameters: what
// connecting costs a command, as the ratio of the median times. The simulator is paced at 9600
// baud on a pseudo-terminal.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <iostream>
#include <vector>

#include "bench/median.h"
#include "bench/paced_drive.h"
#include "parameter_files/transfer_table.h"
#include "values/parameter_number.h"

using namespace qalt;

namespace {

constexpr std::size_t kReads = 200;

// What qaltctl is asked, and the parameters it reads for that.
struct Command {
  QStringList arguments;
  std::vector<std::uint16_t> numbers;
  std::size_t outputLines = 0;
};

// The first parameters Save reads, Pn000 among them.
Command ReadCommand() {
  Command read{{"read"}, TransferNumbers(), kReads};
  read.numbers.resize(kReads);
  for (const std::uint16_t number : read.numbers) {
    read.arguments << QString::fromStdString(ParameterName(number));
  }
  return read;
}

Command SaveCommand(const QTemporaryDir& folder) {
  return {{"save", folder.filePath("drive.qalt")}, TransferNumbers(), 1};
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// One probe, then the reads: the least a client needs. -1 when the drive did not answer.
double ClientMs(const std::string& device, const std::vector<std::uint16_t>& numbers) {
  const auto start = std::chrono::steady_clock::now();
  SteadyClock clock;
  AppContext context{clock, MakePortFactory(clock)};
  context.MSComm1.SetPortName(device);
  context.Connector.OpenPort();
  if (!context.Connector.ProbeUntilAnswered()) return -1;
  try {
    for (const std::uint16_t number : numbers) context.Link.ReadParameter(number);
  } catch (const std::exception& error) {
    std::cerr << "client: " << error.what() << '\n';
    return -1;
  }
  return MsSince(start);
}

// qaltctl from its start to its end, with a data folder of its own for the journal; -1 when it
// did not print every value.
double QaltctlMs(const std::string& device, const Command& command) {
  const QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_DATA_HOME", home.filePath("data"));
  environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
  const QStringList arguments =
      QStringList{"--port", QString::fromStdString(device)} + command.arguments;
  QProcess qaltctl;
  qaltctl.setProcessEnvironment(environment);
  const auto start = std::chrono::steady_clock::now();
  qaltctl.start(QCoreApplication::applicationDirPath() + "/qaltctl", arguments);
  if (!qaltctl.waitForFinished(60000)) return -1;
  const double ms = MsSince(start);
  const QByteArray out = qaltctl.readAllStandardOutput();
  if (qaltctl.exitCode() != 0 || static_cast<std::size_t>(out.count('\n')) != command.outputLines) {
    std::cerr << "qaltctl: " << qaltctl.readAllStandardError().toStdString() << '\n';
    return -1;
  }
  return ms;
}

// Each qaltctl run comes right after a client's, so that both see the same machine load.
void CompareWithClient(benchmark::State& state, const std::string& device, const Command& command) {
  std::vector<double> clientMs;
  std::vector<double> qaltctlMs;
  for (auto _ : state) {
    const double client = ClientMs(device, command.numbers);
    const double qaltctl = QaltctlMs(device, command);
    if (client < 0 || qaltctl < 0) {
      state.SkipWithError("the drive did not answer");
      return;
    }
    clientMs.push_back(client);
    qaltctlMs.push_back(qaltctl);
    state.SetIterationTime(qaltctl / 1000.0);
  }
  state.counters["client_ms"] = bench::Median(clientMs);
  state.counters["qaltctl_ms"] = bench::Median(qaltctlMs);
  state.counters["ratio_to_client"] = bench::Median(qaltctlMs) / bench::Median(clientMs);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::PacedSimulator simulator;
  if (simulator.DevicePath().isEmpty()) return 1;
  const std::string device = simulator.DevicePath().toStdString();
  const QTemporaryDir saves;
  for (const auto& [name, command] : {std::pair{"ReadsWithConnect", ReadCommand()},
                                      std::pair{"SaveWithConnect", SaveCommand(saves)}}) {
    std::cout << name << ": wire time of " << command.numbers.size() << " reads "
              << double(command.numbers.size()) * bench::kWireMsPerExchange << " ms\n";
    benchmark::RegisterBenchmark(name, CompareWithClient, device, command)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
