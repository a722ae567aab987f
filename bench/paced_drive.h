// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's side of the link, connected over a real pseudo-terminal to qalt-drive-sim paced
// at 9600 baud: what every benchmark measures against.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <chrono>
#include <ctime>
#include <iostream>

#include "context/app_context.h"
#include "core/clock.h"
#include "serial/port_factory.h"

namespace qalt::bench {

// 20 characters of 10 bits at 9600 baud: one request and its reply.
inline constexpr double kWireMsPerExchange = 20.0 * 10.0 / 9600.0 * 1000.0;

// Times `run`, which makes `exchanges` exchanges, once per benchmark iteration, and reports its
// wall time against the wire time of those exchanges and the share of it spent on the CPU.
template <typename Run>
void MeasureAgainstWire(benchmark::State& state, std::size_t exchanges, Run run) {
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

// qalt-drive-sim, paced at the wire rate, started from the folder this program runs from and
// stopped with it.
class PacedSimulator {
 public:
  PacedSimulator() {
    process_.start(QCoreApplication::applicationDirPath() + "/qalt-drive-sim", {});
    if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000)) {
      std::cerr << "qalt-drive-sim did not start\n";
      return;
    }
    devicePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  }
  ~PacedSimulator() {
    process_.terminate();
    process_.waitForFinished(3000);
  }
  PacedSimulator(const PacedSimulator&) = delete;
  PacedSimulator& operator=(const PacedSimulator&) = delete;

  // The pseudo-terminal the simulator serves; empty if it did not start.
  const QString& DevicePath() const { return devicePath_; }

 private:
  QProcess process_;
  QString devicePath_;
};

class PacedDrive {
 public:
  // Starts the simulator beside this program and connects to it; Connected() says whether
  // that worked.
  PacedDrive() {
    if (simulator_.DevicePath().isEmpty()) return;
    const std::string device = simulator_.DevicePath().toStdString();
    context.MSComm1.SetPortName(device);
    context.Connector.OpenPort();
    connected_ = context.Connector.ProbeUntilAnswered();
    if (!connected_) std::cerr << "no answer from the simulated drive on " << device << '\n';
  }
  PacedDrive(const PacedDrive&) = delete;
  PacedDrive& operator=(const PacedDrive&) = delete;

  bool Connected() const { return connected_; }

  SteadyClock clock;
  AppContext context{clock, MakePortFactory(clock)};
  SharedState& state = context.ExchangeFlags;
  DriveLink& link = context.Link;
  ValueStore& store = context.Values;

 private:
  PacedSimulator simulator_;
  bool connected_ = false;
};

}  // namespace qalt::bench
