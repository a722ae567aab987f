// SPDX-License-Identifier: GPL-3.0-or-later
// A reconnect soak: the real main window, headless, over the real serial stack, against
// qalt-drive-sim processes on pseudo-terminals reached through a symbolic link, as a by-id link
// leads to whichever adapter is plugged in. While a user's steps run on random timers (entries
// typed and confirmed with Enter, Undo, Redo, Save, tab changes, the monitor on and off), the
// drive behind the link is pulled and brought back, swapped for another unit (sometimes another
// model), or replaced by one that answers the probe but no read, every 10 to 60 seconds.
//
// Every simulated drive has its own Pn901, so the identity the program reads tells which one it
// talks to. At the end every write each drive logged must be an entry confirmed while the
// program was connected to that very drive (or an Undo of one there), no request may have
// overlapped a reply, and the program's memory and threads must not grow steadily.
//
//   qalt-reconnect-soak [--minutes N] [--seed S]
//
// It looks for qalt-drive-sim in $QALT_BIN_DIR, else in ../bin beside itself. This file puts
// the parts together: the drives and the link (drive_rack), what befalls them (drive_faults),
// the drive the program is connected to (connected_drive), the user's steps (user_steps), the
// check of the drives' frame logs (soak_log_check) and the figures (soak_figures).
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "context/app_context.h"
#include "core/clock.h"
#include "gui/app/main_form.h"
#include "gui/widgets/tab_control.h"
#include "serial/port_factory.h"
#include "soak/connected_drive.h"
#include "soak/drive_faults.h"
#include "soak/drive_rack.h"
#include "soak/soak_figures.h"
#include "soak/soak_log_check.h"
#include "soak/soak_narration.h"
#include "soak/soak_random.h"
#include "soak/typable_parameters.h"
#include "soak/user_steps.h"
#include "support/preferences_folder.h"
#include "support/scripted_dialogs.h"
#include "support/wait_in_event_loop.h"

namespace {

using namespace qalt;
using namespace qalt::soak;
using test::WaitInEventLoop;

class ReconnectSoak {
 public:
  ReconnectSoak(unsigned seed, double minutes) : random_(seed), minutes_(minutes) {}
  ~ReconnectSoak() { rack_.StopAllNow(); }
  ReconnectSoak(const ReconnectSoak&) = delete;
  ReconnectSoak& operator=(const ReconnectSoak&) = delete;

  int Run() {
    if (!folder_.isValid() || !QFileInfo::exists(SimulatorProgram())) {
      std::cerr << "qalt-drive-sim not found at " << SimulatorProgram().toStdString() << '\n';
      return 2;
    }
    SoakDrive* first = rack_.StartNow();
    if (!first || !rack_.PointLinkAt(*first)) return 2;
    if (!connection_.Connect(*first)) return 2;
    steps_.RunParameterSettings();
    if (!WaitInEventLoop([this] { return form_.ParaTabControl()->isVisible() && Idle(); },
                         std::chrono::seconds(20))) {
      std::cerr << "Parameter > Settings did not finish\n";
      return 2;
    }
    steps_.StartMonitor();

    narration_.Restart();
    figures_.footprints.push_back(ReadOwnFootprint());
    RunUntilTheEnd();
    Finish();
    std::fputs(FiguresText(figures_, rack_.Drives().size()).c_str(), stdout);
    if (figures_.violations.empty()) return 0;
    // The logs that show the violations stay for a look.
    folder_.setAutoRemove(false);
    std::printf("drive logs kept in %s\n", qPrintable(folder_.path()));
    return 1;
  }

 private:
  bool Idle() const { return !form_.DriveBusy(); }

  void RunUntilTheEnd() {
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(5);
    ticker.setTimerType(Qt::PreciseTimer);
    WallClock::time_point previousTick = WallClock::now();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      const WallClock::time_point now = WallClock::now();
      NoteTick(figures_, std::chrono::duration<double, std::milli>(now - previousTick).count());
      previousTick = now;
    });
    QTimer sampler;
    sampler.setInterval(60 * 1000);
    QObject::connect(&sampler, &QTimer::timeout, [this] {
      Footprint footprint = ReadOwnFootprint();
      footprint.minute = narration_.Seconds() / 60.0;
      figures_.footprints.push_back(footprint);
      std::cerr << MinuteLine(figures_, footprint);
    });
    QTimer::singleShot(std::chrono::milliseconds(static_cast<long>(minutes_ * 60000)), &loop, [&] {
      steps_.End();
      faults_.End();
      loop.quit();
    });
    ticker.start();
    sampler.start();
    steps_.Begin();
    faults_.Begin();
    loop.exec();
    ticker.stop();
    sampler.stop();
    steps_.CollectErrors();
  }

  void Finish() {
    figures_.minutes = narration_.Seconds() / 60.0;
    Footprint last = ReadOwnFootprint();
    last.minute = figures_.minutes;
    figures_.footprints.push_back(last);
    for (const std::string& violation : GrowthViolations(figures_.footprints)) {
      figures_.AddViolation(violation);
    }
    // Let the job in flight end, then stop every drive so that every log is complete.
    WaitInEventLoop([this] { return Idle(); }, std::chrono::seconds(15));
    rack_.StopAllNow();
    for (const auto& drive : rack_.Drives()) {
      std::ifstream log(drive->logPath.toStdString());
      const LogFindings findings = CheckFrameLog(log, *drive, steps_.Confirmed());
      figures_.exchanges += findings.exchanges;
      figures_.writes += findings.writes;
      for (const std::string& violation : findings.violations) figures_.AddViolation(violation);
    }
  }

  SoakRandom random_;
  double minutes_;
  test::PreferencesFolder preferences_;
  QTemporaryDir folder_;
  Narration narration_;
  Figures figures_;
  FreshValues values_{random_};
  DriveRack rack_{folder_.path(), random_, values_, figures_, narration_};
  SteadyClock clock_;
  test::ScriptedDialogs dialogs_;
  AppContext context_{clock_, MakePortFactory(clock_)};
  TMainForm form_{context_, dialogs_};
  ConnectedDrive connection_{form_, rack_, figures_, narration_};
  UserSteps steps_{form_,       context_,   dialogs_,
                   connection_, values_,    random_,
                   figures_,    narration_, QDir(folder_.path()).filePath("saved.qalt")};
  DriveFaults faults_{rack_, random_, figures_, narration_};
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  double minutes = 30;
  unsigned seed = 1;
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 < argc && option == "--minutes") {
      minutes = std::stod(argv[i + 1]);
    } else if (i + 1 < argc && option == "--seed") {
      seed = static_cast<unsigned>(std::stoul(argv[i + 1]));
    } else {
      std::cerr << "usage: qalt-reconnect-soak [--minutes N] [--seed S]\n";
      return 2;
    }
  }
  ReconnectSoak soak(seed, minutes);
  return soak.Run();
}
