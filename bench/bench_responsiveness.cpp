// How promptly the window thread answers while the program talks to the drive: the real main
// window, headless, connected through the Connect dialog to qalt-drive-sim paced at 9600 baud on
// a real pseudo-terminal. A 5 ms timer on the window thread records how late each of its ticks
// fires during File > Save, File > Open of the file just saved, and monitoring of each page (at
// the 200 ms tick, then as fast as the line allows), and the share of the wall time the program
// spends on the CPU meanwhile.
//
// Monitoring lasts 30 s a page; QALT_BENCH_MONITOR_SECONDS=N shortens it for a quick run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "bench/paced_drive.h"
#include "core/clock.h"
#include "gui/app/main_form.h"
#include "gui/app/tab_control.h"
#include "gui/connection/comm_form.h"
#include "monitor/monitor_pages.h"
#include "serial/port_factory.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/settings_folder.h"

namespace {

using namespace qalt;
using WallClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kTickInterval{5};
// A window that answers within these bounds feels immediate; CPU share is of one core.
constexpr double kTargetP99Ms = 20;
constexpr double kTargetMaxMs = 50;
constexpr double kTargetCpuShare = 0.05;
constexpr int kDefaultMonitorSeconds = 30;

struct Figures {
  std::string scenario;
  std::size_t ticks = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  double wallS = 0;
  double cpuShare = 0;
  // Why the scenario did not run through; empty when it did.
  std::string failure;

  bool MeetsTargets() const {
    return p99Ms <= kTargetP99Ms && maxMs <= kTargetMaxMs && cpuShare < kTargetCpuShare;
  }
};

// The value at `share` of the sorted values, by nearest rank.
double Percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  const auto rank = static_cast<std::size_t>(std::ceil(share * double(sorted.size())));
  return sorted[std::max<std::size_t>(rank, 1) - 1];
}

double MillisecondsBetween(WallClock::time_point from, WallClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs the window thread's event loop from `begin` until `finished` holds, with a 5 ms timer
// ticking in it, and returns how late its ticks fired and what the program spent on the CPU.
// `begin` runs from inside the loop, as a menu command would.
Figures MeasureWindowThread(const std::string& scenario, const std::function<void()>& begin,
                            const std::function<bool()>& finished) {
  std::vector<double> latenessMs;
  latenessMs.reserve(16384);
  QEventLoop loop;
  QTimer ticker;
  ticker.setInterval(kTickInterval);
  ticker.setTimerType(Qt::PreciseTimer);
  bool begun = false;
  const std::clock_t cpuStart = std::clock();
  const WallClock::time_point wallStart = WallClock::now();
  WallClock::time_point previousTick = wallStart;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const WallClock::time_point now = WallClock::now();
    // Measured from the tick before, so a stall shows once, however many ticks it swallowed.
    const double sincePreviousMs = MillisecondsBetween(previousTick, now);
    latenessMs.push_back(std::max(0.0, sincePreviousMs - double(kTickInterval.count())));
    previousTick = now;
    if (begun && finished()) loop.quit();
  });
  QTimer::singleShot(0, &loop, [&] {
    begin();
    begun = true;
  });
  ticker.start();
  loop.exec();
  ticker.stop();
  const double wallMs = MillisecondsBetween(wallStart, WallClock::now());
  const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;

  std::sort(latenessMs.begin(), latenessMs.end());
  Figures figures;
  figures.scenario = scenario;
  figures.ticks = latenessMs.size();
  figures.p50Ms = Percentile(latenessMs, 0.50);
  figures.p99Ms = Percentile(latenessMs, 0.99);
  figures.maxMs = latenessMs.empty() ? 0 : latenessMs.back();
  figures.wallS = wallMs / 1000.0;
  figures.cpuShare = cpuMs / wallMs;
  return figures;
}

void SetCounters(benchmark::State& state, const Figures& figures) {
  state.counters["ticks"] = double(figures.ticks);
  state.counters["p50_ms"] = figures.p50Ms;
  state.counters["p99_ms"] = figures.p99Ms;
  state.counters["max_ms"] = figures.maxMs;
  state.counters["wall_s"] = figures.wallS;
  state.counters["cpu_share_of_wall"] = figures.cpuShare;
}

// Keeps a scenario's figures for the summary, marked as failed if the program reported an error.
void Conclude(benchmark::State& state, const Figures& figures, std::vector<Figures>& results) {
  SetCounters(state, figures);
  results.push_back(figures);
  if (!figures.failure.empty()) state.SkipWithError(figures.failure.c_str());
}

// Runs the window thread's events until `done` holds or `limit` passed; says whether it holds.
bool WaitInEventLoop(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (done()) return true;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  QTimer::singleShot(limit, &loop, &QEventLoop::quit);
  poll.start();
  loop.exec();
  return done();
}

int MonitorSeconds() {
  bool valid = false;
  const int seconds = qEnvironmentVariableIntValue("QALT_BENCH_MONITOR_SECONDS", &valid);
  return valid && seconds > 0 ? seconds : kDefaultMonitorSeconds;
}

// The program as the engineer runs it, with the file choosers answered from a script with
// files in a folder of its own.
struct Program {
  test::SettingsFolder settings;
  bench::PacedSimulator simulator;
  SteadyClock clock;
  test::ScriptedDialogs dialogs;
  AppContext context{clock, MakePortFactory(clock)};
  TMainForm form{context, dialogs};
  QTemporaryDir folder;
  QString savedFile = QDir(folder.path()).filePath("saved.qalt");

  // Types the simulator's device path into the Connect dialog, presses OK and waits for the
  // main window.
  bool Connect() {
    if (simulator.DevicePath().isEmpty() || !folder.isValid()) return false;
    form.CommForm()->ComboBox1->setEditText(simulator.DevicePath());
    form.CommForm()->btnConnect->click();
    const bool connected = WaitInEventLoop([this] { return !form.DriveBusy() && form.isVisible(); },
                                           std::chrono::seconds(10));
    if (!connected) std::cerr << "no answer from the simulated drive\n";
    return connected;
  }

  bool Idle() const { return !form.DriveBusy(); }

  // The first error the program reported since the last call, if any.
  std::string TakeError() {
    const std::string error =
        dialogs.errors.isEmpty() ? std::string() : dialogs.errors.front().toStdString();
    dialogs.errors.clear();
    return error;
  }
};

void MeasureSave(benchmark::State& state, Program& program, std::vector<Figures>& results) {
  Figures figures;
  for (auto _ : state) {
    QFile::remove(program.savedFile);
    program.dialogs.filesToSave = {program.savedFile};
    figures = MeasureWindowThread(
        "Save", [&] { program.form.Action("Save2")->trigger(); }, [&] { return program.Idle(); });
  }
  figures.failure = program.TakeError();
  if (figures.failure.empty() && !QFileInfo::exists(program.savedFile)) {
    figures.failure = "Save wrote no file";
  }
  Conclude(state, figures, results);
}

void MeasureOpen(benchmark::State& state, Program& program, std::vector<Figures>& results) {
  if (!QFileInfo::exists(program.savedFile)) {
    state.SkipWithError("no saved file to open: run Save first");
    return;
  }
  Figures figures;
  for (auto _ : state) {
    program.dialogs.filesToOpen = {program.savedFile};
    program.dialogs.messages.clear();
    figures = MeasureWindowThread(
        "Open", [&] { program.form.Action("Open2")->trigger(); }, [&] { return program.Idle(); });
  }
  figures.failure = program.TakeError();
  if (figures.failure.empty() &&
      (program.dialogs.messages.isEmpty() ||
       !program.dialogs.messages.back().startsWith("Please restart the driver"))) {
    figures.failure = "the upload did not complete";
  }
  Conclude(state, figures, results);
}

// Monitors `page` for `seconds`: starts the monitor unless it runs, then selects the page's tab
// as the user would; `fast` samples as fast as the line allows.
void MeasureMonitor(benchmark::State& state, Program& program, int page, bool fast, int seconds,
                    std::vector<Figures>& results) {
  if (!WaitInEventLoop([&] { return program.Idle(); }, std::chrono::seconds(10))) {
    state.SkipWithError("the drive session did not become idle");
    return;
  }
  const std::string name =
      "Monitor/" + std::string(kMonitorPages[std::size_t(page)].caption) + (fast ? "/fast" : "");
  program.form.Action("FastSampling")->setChecked(fast);
  const std::size_t samplesBefore = program.form.MonitorLog().Samples().size();
  Figures figures;
  for (auto _ : state) {
    WallClock::time_point end;
    figures = MeasureWindowThread(
        name,
        [&] {
          end = WallClock::now() + std::chrono::seconds(seconds);
          if (!program.form.Timer1()->isActive()) program.form.Action("Online_Monitor")->trigger();
          if (page > 0) program.form.ParaTabControl()->Tabs()->setCurrentIndex(page);
        },
        [&] { return WallClock::now() >= end; });
  }
  const std::size_t samples = program.form.MonitorLog().Samples().size();
  const double taken = double(samples - std::min(samples, samplesBefore));
  state.counters["samples"] = taken;
  state.counters["sample_period_ms"] = 1000.0 * seconds / std::max(1.0, taken);
  figures.failure = program.TakeError();
  Conclude(state, figures, results);
}

void PrintSummary(const std::vector<Figures>& results) {
  std::printf("\n%-22s %7s %9s %9s %9s %9s %8s  %s\n", "scenario", "ticks", "p50 ms", "p99 ms",
              "max ms", "wall s", "CPU %", "targets");
  for (const Figures& figures : results) {
    const std::string verdict = !figures.failure.empty() ? "FAILED: " + figures.failure
                                : figures.MeetsTargets() ? "met"
                                                         : "MISSED";
    std::printf("%-22s %7zu %9.2f %9.2f %9.2f %9.2f %8.2f  %s\n", figures.scenario.c_str(),
                figures.ticks, figures.p50Ms, figures.p99Ms, figures.maxMs, figures.wallS,
                100.0 * figures.cpuShare, verdict.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);

  Program program;
  if (!program.Connect()) return 1;
  const int monitorSeconds = MonitorSeconds();
  std::vector<Figures> results;

  std::cout << "window-thread lateness of a 5 ms timer; targets: p99 <= " << kTargetP99Ms
            << " ms, max <= " << kTargetMaxMs << " ms, CPU share < " << 100 * kTargetCpuShare
            << " %; monitor " << monitorSeconds << " s a page\n";
  benchmark::RegisterBenchmark(
      "Save", [&](benchmark::State& state) { MeasureSave(state, program, results); })
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(
      "Open", [&](benchmark::State& state) { MeasureOpen(state, program, results); })
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  for (const bool fast : {false, true}) {
    for (int page = 0; page < kMonitorPageCount; ++page) {
      const std::string name = "Monitor/" + std::string(kMonitorPages[std::size_t(page)].caption) +
                               (fast ? "/fast" : "");
      benchmark::RegisterBenchmark(name.c_str(),
                                   [&, page, fast](benchmark::State& state) {
                                     MeasureMonitor(state, program, page, fast, monitorSeconds,
                                                    results);
                                   })
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary(results);
  return 0;
}
