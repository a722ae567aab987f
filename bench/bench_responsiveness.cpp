// SPDX-License-Identifier: GPL-3.0-or-later
// How promptly the window thread answers while the program talks to the drive: the real main
// window, headless, connected through the Connect dialog to qalt-drive-sim paced at 9600 baud on
// a real pseudo-terminal. A 5 ms timer on the window thread records how late each of its ticks
// fires during File > Save, File > Open of the file just saved, and monitoring of each page (at
// the 200 ms tick, then as fast as the line allows), and the share of the wall time the program
// spends on the CPU meanwhile. The timer itself wakes the program 200 times a second, so each
// monitoring mode is then run as long again without it, for the CPU share the monitor alone
// costs ("quiet CPU %"); an idle connection is measured the same way, as the floor.
//
// Then, with the monitor's timer held, the window thread's time for each change of what the
// monitor shows: another page's tab (up to the new page drawn from its first poll), the plot's
// time window, its scaling, and a trace hidden or shown. A change's time is the handler's own
// plus every event the window thread handles in the 150 ms after it: the chart's layout and the
// painting into the offscreen window included. Both the wall time of that work ("busy") and the
// program's CPU time over the change are given: with the monitor held only the window thread
// works, and on a loaded machine the CPU time leaves out what other programs took from it. The
// target is checked on the CPU time.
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
#include <QThread>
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

#if defined(__unix__)
#include <time.h>
#endif

#include "bench/median.h"
#include "bench/paced_drive.h"
#include "context/app_context.h"
#include "core/clock.h"
#include "gui/app/main_form.h"
#include "gui/connection/comm_form.h"
#include "gui/monitor/trend_plot.h"
#include "gui/widgets/tab_control.h"
#include "monitor/monitor_pages.h"
#include "serial/port_factory.h"
#include "tests/support/preferences_folder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/wait_in_event_loop.h"

namespace {

using namespace qalt;
using WallClock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kTickInterval{5};
// A window that answers within these bounds feels immediate; CPU share is of one core.
constexpr double kTargetP99Ms = 20;
constexpr double kTargetMaxMs = 50;
constexpr double kTargetCpuShare = 0.05;
// The monitor alone, without the 5 ms timer's wake-ups.
constexpr double kTargetQuietCpuShare = 0.03;
// A change of page or axes the user makes shows at once.
constexpr double kTargetChangeMs = 5;
constexpr int kDefaultMonitorSeconds = 30;
constexpr int kChangeRepetitions = 12;
// Long enough for every event a change causes: posted layouts, the paint.
constexpr std::chrono::milliseconds kChangeSettle{150};

// The application whose window thread counts the time it spends handling events, each event
// once however deeply others are sent from inside it, and the paints of one widget.
class TimedApplication final : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    if (QThread::currentThread() != thread()) return QApplication::notify(receiver, event);
    if (event->type() == QEvent::Paint && receiver == watched_) ++paints_;
    if (depth_ > 0) return QApplication::notify(receiver, event);
    ++depth_;
    const WallClock::time_point start = WallClock::now();
    const bool handled = QApplication::notify(receiver, event);
    busy_ += WallClock::now() - start;
    --depth_;
    if (waiting_ && waiting_->until()) waiting_->loop.quit();
    return handled;
  }

  // Runs the window thread's events until `until` holds or `limit` passed. `until` is checked
  // after each event the thread handles, so the wait adds no wake-ups of its own to what it
  // measures (a polling timer would, every few milliseconds).
  bool WaitFor(const std::function<bool()>& until, std::chrono::milliseconds limit) {
    if (until()) return true;
    Waiting waiting(until);
    waiting_ = &waiting;
    QTimer::singleShot(limit, &waiting.loop, &QEventLoop::quit);
    waiting.loop.exec();
    waiting_ = nullptr;
    return until();
  }

  // The window thread's time in events so far.
  WallClock::duration Busy() const { return busy_; }
  void WatchPaints(const QObject* widget) { watched_ = widget; }
  int Paints() const { return paints_; }

 private:
  struct Waiting {
    explicit Waiting(const std::function<bool()>& condition) : until(condition) {}
    const std::function<bool()>& until;
    QEventLoop loop;
  };

  int depth_ = 0;
  Waiting* waiting_ = nullptr;
  WallClock::duration busy_{};
  const QObject* watched_ = nullptr;
  int paints_ = 0;
};

struct Figures {
  std::string scenario;
  std::size_t ticks = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  double wallS = 0;
  double cpuShare = 0;
  // The CPU share without the 5 ms timer; negative when not measured.
  double quietCpuShare = -1;
  // Why the scenario did not run through; empty when it did.
  std::string failure;

  bool MeetsTargets() const {
    return p99Ms <= kTargetP99Ms && maxMs <= kTargetMaxMs && cpuShare < kTargetCpuShare &&
           quietCpuShare < kTargetQuietCpuShare;
  }
};

// The window thread's time for one kind of change, over its repetitions.
struct ChangeFigures {
  std::string change;
  std::size_t repetitions = 0;
  // The window thread's own CPU time: what the target is about.
  double medianWindowMs = 0;
  double maxWindowMs = 0;
  // The whole program's, which adds the drive session's exchanges (a page change polls).
  double medianMs = 0;
  double maxMs = 0;
  double medianBusyMs = 0;
  double maxBusyMs = 0;
  // Paints of the plot during the changes, to show that painting was counted.
  int paints = 0;
  std::string failure;

  bool MeetsTargets() const { return maxWindowMs <= kTargetChangeMs; }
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

// The share of the wall time the program spends on the CPU over `duration` of the window
// thread's event loop with no timer of the benchmark's own.
double MeasureQuietCpu(std::chrono::milliseconds duration) {
  QEventLoop loop;
  QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  const std::clock_t cpuStart = std::clock();
  const WallClock::time_point wallStart = WallClock::now();
  loop.exec();
  const double wallMs = MillisecondsBetween(wallStart, WallClock::now());
  const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  return cpuMs / wallMs;
}

void SetCounters(benchmark::State& state, const Figures& figures) {
  state.counters["ticks"] = double(figures.ticks);
  state.counters["p50_ms"] = figures.p50Ms;
  state.counters["p99_ms"] = figures.p99Ms;
  state.counters["max_ms"] = figures.maxMs;
  state.counters["wall_s"] = figures.wallS;
  state.counters["cpu_share_of_wall"] = figures.cpuShare;
  if (figures.quietCpuShare >= 0) state.counters["quiet_cpu_share"] = figures.quietCpuShare;
}

// Keeps a scenario's figures for the summary, marked as failed if the program reported an error.
void Conclude(benchmark::State& state, const Figures& figures, std::vector<Figures>& results) {
  SetCounters(state, figures);
  results.push_back(figures);
  if (!figures.failure.empty()) state.SkipWithError(figures.failure.c_str());
}

using test::WaitInEventLoop;

int MonitorSeconds() {
  bool valid = false;
  const int seconds = qEnvironmentVariableIntValue("QALT_BENCH_MONITOR_SECONDS", &valid);
  return valid && seconds > 0 ? seconds : kDefaultMonitorSeconds;
}

// The program as the engineer runs it, with the file choosers answered from a script with
// files in a folder of its own.
struct Program {
  test::PreferencesFolder preferences;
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
  // A running monitor sampling as fast as the line allows keeps the session busy all along.
  if (!program.form.Timer1()->isActive() &&
      !WaitInEventLoop([&] { return program.Idle(); }, std::chrono::seconds(10))) {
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
  // As long again without the ticker: what the monitor alone costs.
  const std::size_t samplesBeforeQuiet = program.form.MonitorLog().Samples().size();
  figures.quietCpuShare = MeasureQuietCpu(std::chrono::seconds(seconds));
  const std::size_t samples = program.form.MonitorLog().Samples().size();
  const double taken = double(samplesBeforeQuiet - std::min(samplesBeforeQuiet, samplesBefore));
  state.counters["samples"] = taken;
  state.counters["sample_period_ms"] = 1000.0 * seconds / std::max(1.0, taken);
  state.counters["quiet_sample_period_ms"] =
      1000.0 * seconds / std::max(1.0, double(samples - samplesBeforeQuiet));
  figures.failure = program.TakeError();
  Conclude(state, figures, results);
}

// The connection with nothing to do, before the monitor starts: the floor of the CPU share.
void MeasureIdle(benchmark::State& state, Program& program, int seconds,
                 std::vector<Figures>& results) {
  if (!WaitInEventLoop([&] { return program.Idle(); }, std::chrono::seconds(10))) {
    state.SkipWithError("the drive session did not become idle");
    return;
  }
  Figures figures;
  for (auto _ : state) {
    const WallClock::time_point end = WallClock::now() + std::chrono::seconds(seconds);
    figures = MeasureWindowThread(
        "Idle", [] {}, [&] { return WallClock::now() >= end; });
    figures.quietCpuShare = MeasureQuietCpu(std::chrono::seconds(seconds));
  }
  figures.failure = program.TakeError();
  Conclude(state, figures, results);
}

// Holds the monitor's timer, so that no poll runs between the changes, and waits for the poll
// in flight; says whether the session became idle.
bool HoldMonitor(Program& program) {
  program.form.Action("FastSampling")->setChecked(false);
  program.form.Timer1()->stop();
  return WaitInEventLoop([&] { return program.Idle(); }, std::chrono::seconds(10));
}

struct ChangeTime {
  double windowCpuMs = 0;
  double cpuMs = 0;
  double busyMs = 0;
};

// The calling thread's CPU time in milliseconds. POSIX-only where the system has a thread clock;
// elsewhere the program's, which also counts the drive session's thread.
double ThreadCpuMs() {
#if defined(__unix__)
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return 1000.0 * double(now.tv_sec) + double(now.tv_nsec) / 1e6;
#else
  return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// The window thread's time for `change`: the call itself and every event it handles until
// `shown` holds and kChangeSettle has passed after it.
ChangeTime TimeChange(TimedApplication& application, const std::function<void()>& change,
                      const std::function<bool()>& shown) {
  const WallClock::duration busyBefore = application.Busy();
  const std::clock_t cpuStart = std::clock();
  const double windowCpuStart = ThreadCpuMs();
  const WallClock::time_point start = WallClock::now();
  change();
  const WallClock::duration call = WallClock::now() - start;
  application.WaitFor(shown, std::chrono::seconds(10));
  QEventLoop settle;
  QTimer::singleShot(kChangeSettle, Qt::PreciseTimer, &settle, &QEventLoop::quit);
  settle.exec();
  ChangeTime time;
  time.windowCpuMs = ThreadCpuMs() - windowCpuStart;
  time.cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  time.busyMs =
      std::chrono::duration<double, std::milli>(call + application.Busy() - busyBefore).count();
  return time;
}

void ConcludeChange(benchmark::State& state, ChangeFigures& figures,
                    const std::vector<ChangeTime>& times, int paints,
                    std::vector<ChangeFigures>& results) {
  std::vector<double> windowCpuMs;
  std::vector<double> cpuMs;
  std::vector<double> busyMs;
  for (const ChangeTime& time : times) {
    windowCpuMs.push_back(time.windowCpuMs);
    cpuMs.push_back(time.cpuMs);
    busyMs.push_back(time.busyMs);
  }
  figures.repetitions = times.size();
  figures.medianWindowMs = bench::Median(windowCpuMs);
  figures.maxWindowMs =
      windowCpuMs.empty() ? 0 : *std::max_element(windowCpuMs.begin(), windowCpuMs.end());
  figures.medianMs = bench::Median(cpuMs);
  figures.maxMs = cpuMs.empty() ? 0 : *std::max_element(cpuMs.begin(), cpuMs.end());
  figures.medianBusyMs = bench::Median(busyMs);
  figures.maxBusyMs = busyMs.empty() ? 0 : *std::max_element(busyMs.begin(), busyMs.end());
  figures.paints = paints;
  state.counters["median_window_cpu_ms"] = figures.medianWindowMs;
  state.counters["max_window_cpu_ms"] = figures.maxWindowMs;
  state.counters["median_cpu_ms"] = figures.medianMs;
  state.counters["max_cpu_ms"] = figures.maxMs;
  state.counters["median_busy_ms"] = figures.medianBusyMs;
  state.counters["max_busy_ms"] = figures.maxBusyMs;
  state.counters["paints"] = double(paints);
  results.push_back(figures);
  if (!figures.failure.empty()) state.SkipWithError(figures.failure.c_str());
}

// Another monitor page's tab chosen, up to its first poll's results drawn: the monitor's timer
// runs from the choice until the plot shows the page.
void MeasurePageChange(benchmark::State& state, TimedApplication& application, Program& program,
                       std::vector<ChangeFigures>& results) {
  ChangeFigures figures;
  figures.change = "page change";
  std::vector<ChangeTime> times;
  const int paintsBefore = application.Paints();
  for (auto _ : state) {
    if (!HoldMonitor(program)) {
      figures.failure = "the drive session did not become idle";
      break;
    }
    TrendPlot& plot = *program.form.Plot();
    for (int repetition = 0; repetition < kChangeRepetitions; ++repetition) {
      const int page = (plot.Page() + 1) % kMonitorPageCount;
      times.push_back(TimeChange(
          application,
          [&] {
            program.form.ParaTabControl()->Tabs()->setCurrentIndex(page);
            program.form.Timer1()->start();
          },
          [&] { return plot.Page() == page && program.Idle(); }));
      if (plot.Page() != page || !HoldMonitor(program)) {
        figures.failure = "the page did not show";
        break;
      }
    }
  }
  if (figures.failure.empty()) figures.failure = program.TakeError();
  ConcludeChange(state, figures, times, application.Paints() - paintsBefore, results);
}

// One kind of change of the plot's axes, made `kChangeRepetitions` times with the monitor's
// timer held; `change` makes the repetition's change.
void MeasureAxisChange(benchmark::State& state, TimedApplication& application, Program& program,
                       const std::string& name,
                       const std::function<void(TrendPlot& plot, int repetition)>& change,
                       std::vector<ChangeFigures>& results) {
  ChangeFigures figures;
  figures.change = name;
  std::vector<ChangeTime> times;
  const int paintsBefore = application.Paints();
  for (auto _ : state) {
    if (!HoldMonitor(program)) {
      figures.failure = "the drive session did not become idle";
      break;
    }
    TrendPlot& plot = *program.form.Plot();
    for (int repetition = 0; repetition < kChangeRepetitions; ++repetition) {
      times.push_back(TimeChange(
          application, [&] { change(plot, repetition); }, [] { return true; }));
    }
  }
  if (figures.failure.empty()) figures.failure = program.TakeError();
  ConcludeChange(state, figures, times, application.Paints() - paintsBefore, results);
}

void PrintSummary(const std::vector<Figures>& results, const std::vector<ChangeFigures>& changes) {
  std::printf("\n%-22s %7s %9s %9s %9s %9s %8s %8s  %s\n", "scenario", "ticks", "p50 ms", "p99 ms",
              "max ms", "wall s", "CPU %", "quiet %", "targets");
  for (const Figures& figures : results) {
    const std::string verdict = !figures.failure.empty() ? "FAILED: " + figures.failure
                                : figures.MeetsTargets() ? "met"
                                                         : "MISSED";
    const std::string quiet =
        figures.quietCpuShare < 0 ? "-" : std::to_string(100.0 * figures.quietCpuShare);
    std::printf("%-22s %7zu %9.2f %9.2f %9.2f %9.2f %8.2f %8.8s  %s\n", figures.scenario.c_str(),
                figures.ticks, figures.p50Ms, figures.p99Ms, figures.maxMs, figures.wallS,
                100.0 * figures.cpuShare, quiet.c_str(), verdict.c_str());
  }
  std::printf("\n%-22s %7s %9s %9s %9s %9s %9s %9s %7s  %s\n", "change", "times", "win med",
              "win max", "CPU med", "CPU max", "busy med", "busy max", "paints", "targets");
  for (const ChangeFigures& figures : changes) {
    const std::string verdict = !figures.failure.empty() ? "FAILED: " + figures.failure
                                : figures.MeetsTargets() ? "met"
                                                         : "MISSED";
    std::printf("%-22s %7zu %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %7d  %s\n", figures.change.c_str(),
                figures.repetitions, figures.medianWindowMs, figures.maxWindowMs, figures.medianMs,
                figures.maxMs, figures.medianBusyMs, figures.maxBusyMs, figures.paints,
                verdict.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TimedApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);

  Program program;
  if (!program.Connect()) return 1;
  const int monitorSeconds = MonitorSeconds();
  std::vector<Figures> results;
  std::vector<ChangeFigures> changes;
  application.WatchPaints(program.form.Plot()->View());

  std::cout << "window-thread lateness of a 5 ms timer; targets: p99 <= " << kTargetP99Ms
            << " ms, max <= " << kTargetMaxMs << " ms, CPU share < " << 100 * kTargetCpuShare
            << " %, without the timer < " << 100 * kTargetQuietCpuShare
            << " %; a change of page or axes <= " << kTargetChangeMs << " ms; monitor "
            << monitorSeconds << " s a page\n";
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
  benchmark::RegisterBenchmark(
      "Idle",
      [&](benchmark::State& state) { MeasureIdle(state, program, monitorSeconds, results); })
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
  benchmark::RegisterBenchmark(
      "Change/Page",
      [&](benchmark::State& state) { MeasurePageChange(state, application, program, changes); })
      ->Iterations(1)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  using AxisChange = std::function<void(TrendPlot & plot, int repetition)>;
  const std::pair<std::string, AxisChange> axisChanges[] = {
      {"time window",
       [](TrendPlot& plot, int repetition) {
         plot.SetWindow(TrendPlot::Window((repetition + 1) % 4));
       }},
      {"scaling",
       [](TrendPlot& plot, int repetition) {
         plot.SetScaling(repetition % 2 == 0 ? AxisScaling::PerTrace : AxisScaling::PerUnit);
       }},
      {"trace visibility",
       [](TrendPlot& plot, int repetition) { plot.SetTraceVisible(0, repetition % 2 == 1); }},
  };
  for (const auto& [label, change] : axisChanges) {
    benchmark::RegisterBenchmark(("Change/" + label).c_str(),
                                 [&, label, change](benchmark::State& state) {
                                   MeasureAxisChange(state, application, program, label, change,
                                                     changes);
                                 })
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary(results, changes);
  return 0;
}
