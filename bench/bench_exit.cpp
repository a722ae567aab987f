// SPDX-License-Identifier: GPL-3.0-or-later
// How long File > Exit takes while a job waits, from the click until the window and the drive
// session's thread are gone: the real main window, headless, with the session on its own thread.
// Three waits: the RFC 2217 set-up with a server that never sets the line, a reconnection's TCP
// connect to a device server switched off (through ser2net, skipped without it), and a read of a
// drive fallen silent with a reply timeout of 3 s. Then Exit in the middle of File > Open against
// qalt-drive-sim paced at 9600 baud, with the share of the drive's writes the journal holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/median.h"
#include "context/app_context.h"
#include "core/clock.h"
#include "gui/app/main_form.h"
#include "gui/connection/comm_form.h"
#include "journal/journal_file.h"
#include "serial/port_factory.h"
#include "storage/app_data.h"
#include "tests/support/preferences_folder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/ser2net_process.h"
#include "tests/support/sim_log.h"
#include "tests/support/sim_process.h"
#include "tests/support/wait_in_event_loop.h"

namespace {

using namespace qalt;
using namespace std::chrono_literals;

constexpr double kTargetExitMs = 1000;

struct Window {
  explicit Window(std::chrono::milliseconds replyTimeout = 150ms) {
    context.Link.SetReplyTimeout(replyTimeout);
    form = std::make_unique<TMainForm>(context, dialogs);
  }
  void Connect(const QString& port) {
    form->CommForm()->ComboBox1->setEditText(port);
    form->CommForm()->btnConnect->click();
  }
  bool Connected() {
    return test::WaitInEventLoop([this] { return form->isVisible() && !form->DriveBusy(); }, 20s);
  }
  // The milliseconds from Exit until the window and its thread are gone.
  double ExitMs() {
    const auto start = std::chrono::steady_clock::now();
    form->Action("Exit1")->trigger();
    form.reset();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  }

  test::PreferencesFolder preferences;
  SteadyClock clock;
  test::ScriptedDialogs dialogs;
  AppContext context{clock, MakePortFactory(clock)};
  std::unique_ptr<TMainForm> form;
};

void Report(benchmark::State& state, const std::vector<double>& exitMs) {
  state.counters["exit_ms"] = bench::Median(exitMs);
  state.counters["exit_ms_max"] = *std::max_element(exitMs.begin(), exitMs.end());
  state.counters["within_target"] =
      *std::max_element(exitMs.begin(), exitMs.end()) <= kTargetExitMs ? 1 : 0;
}

void ExitDuringRfc2217SetUp(benchmark::State& state) {
  std::vector<double> exitMs;
  for (auto _ : state) {
    QTcpServer mute;
    mute.listen(QHostAddress::LocalHost, 0);
    Window window;
    window.Connect("rfc2217://127.0.0.1:" + QString::number(mute.serverPort()));
    if (!mute.waitForNewConnection(5000)) {
      state.SkipWithError("no connection came");
      return;
    }
    exitMs.push_back(window.ExitMs());
    state.SetIterationTime(exitMs.back() / 1000.0);
  }
  Report(state, exitMs);
}

void ExitDuringReconnection(benchmark::State& state) {
  if (test::Ser2netProcess::Program().isEmpty()) {
    state.SkipWithError("ser2net is not installed");
    return;
  }
  std::vector<double> exitMs;
  for (auto _ : state) {
    QTemporaryDir dir;
    test::SimProcess drive({"--no-pace"});
    test::Ser2netProcess server(dir.path(), {drive.DevicePath()});
    Window window;
    window.Connect(server.At(0).Raw());
    if (!window.Connected()) {
      state.SkipWithError("the drive did not answer");
      return;
    }
    server.Stop();
    // Switched off: the listener takes nothing, its queue full, and new attempts are dropped.
    QTcpServer switchedOff;
    switchedOff.setListenBacklogSize(0);
    switchedOff.listen(QHostAddress::LocalHost, server.At(0).rawPort);
    switchedOff.pauseAccepting();
    std::vector<std::unique_ptr<QTcpSocket>> queued;
    for (int i = 0; i < 3; ++i) {
      queued.push_back(std::make_unique<QTcpSocket>());
      queued.back()->connectToHost(QHostAddress::LocalHost, server.At(0).rawPort);
    }
    test::WaitInEventLoop([&] { return window.form->StatusText().contains("lost"); }, 5s);
    test::WaitInEventLoop([&] { return window.form->DriveBusy(); }, 5s);
    exitMs.push_back(window.ExitMs());
    state.SetIterationTime(exitMs.back() / 1000.0);
  }
  Report(state, exitMs);
}

void ExitDuringASilentRead(benchmark::State& state) {
  std::vector<double> exitMs;
  for (auto _ : state) {
    QTemporaryDir dir;
    const QString log = dir.filePath("drive.log");
    test::SimProcess drive({"--no-pace", "--silent-after", "6", "--log", log});
    Window window(3000ms);
    window.Connect(drive.DevicePath());
    if (!window.Connected()) {
      state.SkipWithError("the drive did not answer");
      return;
    }
    window.form->Action("Setup_Parameters")->trigger();
    test::WaitInEventLoop([&] { return test::ReceivedFrames(log).size() > 6; }, 5s);
    exitMs.push_back(window.ExitMs());
    state.SetIterationTime(exitMs.back() / 1000.0);
  }
  Report(state, exitMs);
}

QStringList Writes(const QStringList& frames) {
  QStringList writes;
  for (const QString& frame : frames) {
    if (frame.startsWith(":P") && !frame.contains('?')) writes << frame;
  }
  return writes;
}

void ExitDuringOpen(benchmark::State& state) {
  std::vector<double> exitMs;
  double echoed = 0;
  double journalled = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    const QString log = dir.filePath("drive.log");
    test::SimProcess drive({"--log", log});
    Window window;
    window.Connect(drive.DevicePath());
    if (!window.Connected()) {
      state.SkipWithError("the drive did not answer");
      return;
    }
    window.form->Action("BackupBeforeOpen1")->setChecked(false);
    QFile::copy(QStringLiteral(QALT_FIXTURES "/drive_0071.qalt"), dir.filePath("in.qalt"));
    window.dialogs.filesToOpen << dir.filePath("in.qalt");
    window.form->Action("Open2")->trigger();
    test::WaitInEventLoop([&] { return Writes(test::ReceivedFrames(log)).size() >= 100; }, 20s);
    exitMs.push_back(window.ExitMs());
    state.SetIterationTime(exitMs.back() / 1000.0);
    echoed += double(Writes(test::ReceivedFrames(log)).size());
    for (const WriteRecord& record : JournalFile(JournalPath().toStdString()).ReadAll()) {
      if (record.accepted) ++journalled;
    }
  }
  Report(state, exitMs);
  state.counters["writes_echoed"] = echoed / double(state.iterations());
  state.counters["writes_journalled"] = journalled / double(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  qputenv("QALT_BIN_DIR", QCoreApplication::applicationDirPath().toUtf8());
  benchmark::Initialize(&argc, argv);
  for (const auto& [name, run] : {std::pair{"ExitDuringRfc2217SetUp", &ExitDuringRfc2217SetUp},
                                  std::pair{"ExitDuringReconnection", &ExitDuringReconnection},
                                  std::pair{"ExitDuringASilentRead", &ExitDuringASilentRead},
                                  std::pair{"ExitDuringOpen", &ExitDuringOpen}}) {
    benchmark::RegisterBenchmark(name, run)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
