// SPDX-License-Identifier: GPL-3.0-or-later
// File > Save's 311 reads from the simulated drive paced at 9600 baud, over its pseudo-terminal
// directly and through ser2net on the loopback, as raw TCP and as RFC 2217: what a serial device
// server adds to a Save, as the ratio of the median times.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <iostream>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/median.h"
#include "bench/paced_drive.h"
#include "parameter_files/parameter_transfer.h"
#include "parameter_files/transfer_table.h"

using namespace qalt;

namespace {

quint16 FreeLoopbackPort() {
  QTcpServer server;
  return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

bool Listening(quint16 port) {
  QTcpServer probe;
  return !probe.listen(QHostAddress::LocalHost, port);
}

// ser2net in the foreground, bridging two loopback ports (raw TCP, RFC 2217) to one device.
class Ser2net {
 public:
  explicit Ser2net(const QString& device)
      : rawPort_(FreeLoopbackPort()), telnetPort_(FreeLoopbackPort()) {
    const QString program = QStandardPaths::findExecutable("ser2net", {"/usr/sbin"});
    if (program.isEmpty()) return;
    QFile config(folder_.filePath("ser2net.yaml"));
    if (!config.open(QIODevice::WriteOnly)) return;
    // Sent at once (no Nagle), and every character of a reply passed on as it comes rather than
    // after a pause in the line (chardelay): even set to 100 us, that wait added 1.5 to 2 ms to
    // every exchange.
    for (const auto& [accepter, port] :
         {std::pair{QString("tcp(nodelay)"), rawPort_},
          std::pair{QString("telnet(rfc2217),tcp(nodelay)"), telnetPort_}}) {
      config.write(QString("connection: &c%1\n  accepter: %2,127.0.0.1,%1\n"
                           "  connector: serialdev,%3,9600n81,local\n"
                           "  options:\n    chardelay: false\n")
                       .arg(port)
                       .arg(accepter, device)
                       .toUtf8());
    }
    config.close();
    process_.start(program,
                   {"-n", "-u", "-c", config.fileName(), "-P", folder_.filePath("ser2net.pid")});
    for (int i = 0; i < 250 && !(Listening(rawPort_) && Listening(telnetPort_)); ++i) {
      QThread::msleep(20);
    }
    running_ = Listening(rawPort_) && Listening(telnetPort_);
  }
  ~Ser2net() {
    process_.terminate();
    process_.waitForFinished(3000);
  }
  Ser2net(const Ser2net&) = delete;
  Ser2net& operator=(const Ser2net&) = delete;

  bool Running() const { return running_; }
  std::string Raw() const { return "tcp://127.0.0.1:" + std::to_string(rawPort_); }
  std::string Telnet() const { return "rfc2217://127.0.0.1:" + std::to_string(telnetPort_); }

 private:
  QTemporaryDir folder_;
  quint16 rawPort_;
  quint16 telnetPort_;
  QProcess process_;
  bool running_ = false;
};

// The program's side of the link on one port, connected as the Connect dialog does.
struct LinkOn {
  explicit LinkOn(const std::string& port) {
    context.MSComm1.SetPortName(port);
    context.Connector.OpenPort();
    connected = context.Connector.ProbeUntilAnswered();
    if (connected) {
      // The probes' late answers must not be taken for the first read's.
      QThread::msleep(200);
      context.MSComm1.SetInBufferCount(0);
    }
  }
  SteadyClock clock;
  AppContext context{clock, MakePortFactory(clock)};
  bool connected = false;
};

// The time of one Save, or -1 when the drive did not answer.
double SaveMs(const std::string& port) {
  LinkOn side(port);
  if (!side.connected) return -1;
  const auto start = std::chrono::steady_clock::now();
  try {
    ReadAllParameters(side.context.Link, side.context.Values, {});
  } catch (const std::exception& error) {
    std::cerr << port << ": " << error.what() << '\n';
    return -1;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Each network Save runs right after a direct one, so that both see the same machine load. The
// figures are the medians: now and then, for some seconds, the machine wakes its processes late
// (exchanges of 24 to 60 ms, over the pseudo-terminal as well), and a Save that fell into such a
// time would otherwise decide the ratio.
void CompareSaves(benchmark::State& state, const std::string& device, const std::string& port) {
  std::vector<double> directMs;
  std::vector<double> networkMs;
  for (auto _ : state) {
    const double direct = SaveMs(device);
    const double network = SaveMs(port);
    if (direct < 0 || network < 0) {
      state.SkipWithError("the drive did not answer");
      return;
    }
    directMs.push_back(direct);
    networkMs.push_back(network);
    state.SetIterationTime(network / 1000.0);
  }
  state.counters["direct_ms"] = bench::Median(directMs);
  state.counters["network_ms"] = bench::Median(networkMs);
  state.counters["ratio_to_direct"] = bench::Median(networkMs) / bench::Median(directMs);
  // With the stalls in: what the medians leave out.
  state.counters["ratio_of_sums"] = std::accumulate(networkMs.begin(), networkMs.end(), 0.0) /
                                    std::accumulate(directMs.begin(), directMs.end(), 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  bench::PacedSimulator simulator;
  if (simulator.DevicePath().isEmpty()) return 1;
  const std::string device = simulator.DevicePath().toStdString();
  Ser2net server(simulator.DevicePath());
  if (!server.Running()) {
    std::cerr << "ser2net did not start (Debian package ser2net)\n";
    return 1;
  }
  std::cout << "wire time: " << kTransferCount << " reads "
            << double(kTransferCount) * bench::kWireMsPerExchange << " ms\n";
  for (const auto& [name, port] :
       {std::pair{"SaveOverTcp", server.Raw()}, std::pair{"SaveOverRfc2217", server.Telnet()}}) {
    benchmark::RegisterBenchmark(name, CompareSaves, device, port)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
