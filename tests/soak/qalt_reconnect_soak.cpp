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
// It looks for qalt-drive-sim in $QALT_BIN_DIR, else in ../bin beside itself.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "core/clock.h"
#include "editing/edit_check.h"
#include "editing/parameter_rules.h"
#include "gui/app/main_form.h"
#include "gui/app/string_grid.h"
#include "gui/app/tab_control.h"
#include "gui/connection/comm_form.h"
#include "gui/connection/connection_watch.h"
#include "serial/port_factory.h"
#include "sim/drive_simulator.h"
#include "soak/drive_faults.h"
#include "soak/drive_rack.h"
#include "soak/soak_drive.h"
#include "soak/soak_figures.h"
#include "soak/soak_log_check.h"
#include "soak/soak_narration.h"
#include "soak/soak_random.h"
#include "soak/typable_parameters.h"
#include "support/scripted_dialogs.h"
#include "support/settings_folder.h"
#include "support/wait_in_event_loop.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace {

using namespace qalt;
using namespace qalt::soak;

using test::WaitInEventLoop;

class ReconnectSoak {
 public:
  ReconnectSoak(unsigned seed, double minutes) : random_(seed), minutes_(minutes) {
    savePath_ = QDir(folder_.path()).filePath("saved.qalt");
    QObject::connect(&form_.Connection(), &ConnectionWatch::StatusChanged,
                     [this] { WatchConnection(); });
    QObject::connect(&form_.Connection(), &ConnectionWatch::Reconnected,
                     [this](const DriveIdentity& identity) { OnReconnected(identity); });
  }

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
    if (!Connect()) return 2;
    connectedTo_ = first;
    form_.Action("Setup_Parameters")->trigger();
    ++figures_.settingsRuns;
    if (!WaitInEventLoop([this] { return form_.ParaTabControl()->isVisible() && Idle(); },
                         std::chrono::seconds(20))) {
      std::cerr << "Parameter > Settings did not finish\n";
      return 2;
    }
    form_.Action("Online_Monitor")->trigger();
    ++figures_.monitorStarts;
    monitoring_ = true;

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

  void Violation(const std::string& what) { figures_.AddViolation(what); }

  // --- the program ----------------------------------------------------------------------------

  bool Connect() {
    form_.CommForm()->ComboBox1->setEditText(rack_.LinkPath());
    form_.CommForm()->btnConnect->click();
    const bool connected = WaitInEventLoop(
        [this] { return Idle() && form_.isVisible() && form_.Connection().IsOpen(); },
        std::chrono::seconds(15));
    if (!connected) std::cerr << "no answer from the simulated drive behind the link\n";
    return connected;
  }

  // The program's own view of its connection decides which drive an entry is meant for.
  void WatchConnection() {
    const ConnectionWatch::Link state = form_.Connection().State();
    if (state == ConnectionWatch::Link::Open) return;  // Reconnected() names the drive
    if (state != lastState_) {
      if (state == ConnectionWatch::Link::Lost) ++figures_.losses;
      if (state == ConnectionWatch::Link::NotAnswering) ++figures_.notAnswering;
    }
    lastState_ = state;
    connectedTo_ = nullptr;
    narration_.Trace(form_.Connection().StatusText().toStdString());
  }

  void OnReconnected(const DriveIdentity& identity) {
    ++figures_.reconnections;
    lastState_ = ConnectionWatch::Link::Open;
    connectedTo_ = rack_.WithVersion(identity.version);
    narration_.Trace("reconnected to Pn901 " + identity.version);
    if (!connectedTo_) {
      Violation("the program reconnected to a drive none of the simulators is: Pn901 " +
                identity.version);
    } else if (connectedTo_->probeOnly) {
      Violation("the program counts " + connectedTo_->name.toStdString() +
                ", which answers no read, as reconnected");
    }
  }

  // --- the user's steps -----------------------------------------------------------------------

  void ScheduleStep() {
    QTimer::singleShot(random_.Between(400, 2500), &form_, [this] {
      if (!ending_) {
        Step();
        ScheduleStep();
      }
    });
  }

  void Step() {
    CollectErrors();
    if (RestoreMode()) return;
    if (!monitoring_ && random_.Pick(100) < 60) return Edit();
    switch (random_.Pick(20)) {
      case 0:
      case 1:
        return Undo();
      case 2:
        return Redo();
      case 3:
        return Save();
      default:
        return ChangeTab();
    }
  }

  // Save stops the monitor and hides the tabs, and a failed command may leave them hidden: the
  // user runs Settings or the monitor again, whichever the time is for. True when it did.
  bool RestoreMode() {
    const bool tabsShown = form_.ParaTabControl()->isVisible();
    const bool inMode =
        monitoring_ ? context_.State.MonitorMode == 1 : context_.State.InParameterMode();
    if (tabsShown && inMode) return false;
    if (!form_.Connection().IsOpen() || !Idle()) return true;
    lastStep_ = monitoring_ ? "Online Monitor" : "Settings";
    if (monitoring_) {
      form_.Action("Online_Monitor")->trigger();
      ++figures_.monitorStarts;
    } else {
      form_.Action("Setup_Parameters")->trigger();
      ++figures_.settingsRuns;
    }
    return true;
  }

  bool ParameterSheetShown() const {
    const std::uint16_t sheet = form_.ShownSheet();
    return context_.State.InParameterMode() && sheet != kNoSheet && sheet == form_.SheetOfTab();
  }

  void Edit() {
    lastStep_ = "Edit";
    if (!ParameterSheetShown() || !Idle()) return ChangeTab();
    const std::uint16_t sheet = form_.ShownSheet();
    std::vector<const ParameterRule*> onSheet;
    for (const ParameterRule* rule : values_.Typable()) {
      if (rule->number / 100 == sheet) onSheet.push_back(rule);
    }
    if (onSheet.empty()) return ChangeTab();
    const ParameterRule& rule = *onSheet[std::size_t(random_.Pick(int(onSheet.size())))];
    const auto [typed, valueText] = values_.Next(rule);
    StringGrid* grid = form_.grdPnxxxSheet();
    grid->setCurrentCell(RowOf(rule.number), 3);
    QTest::keyClick(grid, Qt::Key_Return);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    if (!editor) {
      ++figures_.editorsNotOpened;
      return;
    }
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    // Noted before Enter: the write may leave while Enter is handled.
    confirmed_.push_back({connectedTo_, rule.number, valueText, narration_.Seconds()});
    ++figures_.edits;
    QTest::keyClick(editor, Qt::Key_Return);
  }

  void Undo() {
    lastStep_ = "Undo";
    if (connectedTo_) connectedTo_->undone = true;
    form_.Action("Undo1")->trigger();
    ++figures_.undos;
  }

  void Redo() {
    lastStep_ = "Redo";
    if (connectedTo_) connectedTo_->undone = true;
    form_.Action("Redo1")->trigger();
    ++figures_.redos;
  }

  void Save() {
    lastStep_ = "Save";
    QFile::remove(savePath_);
    dialogs_.filesToSave = {savePath_};
    form_.Action("Save2")->trigger();
    ++figures_.saves;
    pendingSaveCheck_ = true;
  }

  void ChangeTab() {
    lastStep_ = "ChangeTab";
    QTabBar* tabs = form_.ParaTabControl()->Tabs();
    if (!form_.ParaTabControl()->isVisible() || tabs->count() < 2) return;
    tabs->setCurrentIndex((tabs->currentIndex() + 1 + random_.Pick(tabs->count() - 1)) %
                          tabs->count());
    ++figures_.tabChanges;
  }

  // The monitor on for a while, then Parameter > Settings for a while; the next step switches.
  void ScheduleModeChange() {
    QTimer::singleShot(random_.Between(15, 60) * 1000, &form_, [this] {
      if (ending_) return;
      monitoring_ = !monitoring_;
      ScheduleModeChange();
    });
  }

  void CollectErrors() {
    for (const QString& error : dialogs_.errors) {
      ++figures_.errors[error.left(90).toStdString()];
      if (narration_.Verbose()) {
        std::cerr << int(narration_.Seconds()) << " s, after " << lastStep_ << ": "
                  << error.toStdString() << '\n';
      }
    }
    for (const QString& message : dialogs_.messages) {
      ++figures_.messages[message.left(90).toStdString()];
    }
    dialogs_.errors.clear();
    dialogs_.messages.clear();
    if (pendingSaveCheck_ && Idle()) {
      pendingSaveCheck_ = false;
      if (QFileInfo::exists(savePath_)) {
        ++figures_.savedFiles;
        CheckSavedFile();
      }
    }
  }

  // A saved file is whole: 311 records.
  void CheckSavedFile() {
    QFile file(savePath_);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray content = file.readAll();
    if (content.count('\n') != 311) {
      Violation("a saved file holds " + std::to_string(content.count('\n')) + " records");
    }
  }

  // --- the run --------------------------------------------------------------------------------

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
      ending_ = true;
      faults_.End();
      loop.quit();
    });
    ticker.start();
    sampler.start();
    ScheduleStep();
    ScheduleModeChange();
    faults_.Begin();
    loop.exec();
    ticker.stop();
    sampler.stop();
    CollectErrors();
  }

  void Finish() {
    figures_.minutes = narration_.Seconds() / 60.0;
    Footprint last = ReadOwnFootprint();
    last.minute = figures_.minutes;
    figures_.footprints.push_back(last);
    for (const std::string& violation : GrowthViolations(figures_.footprints)) Violation(violation);
    // Let the job in flight end, then stop every drive so that every log is complete.
    WaitInEventLoop([this] { return Idle(); }, std::chrono::seconds(15));
    rack_.StopAllNow();
    for (const auto& drive : rack_.Drives()) {
      std::ifstream log(drive->logPath.toStdString());
      const LogFindings findings = CheckFrameLog(log, *drive, confirmed_);
      figures_.exchanges += findings.exchanges;
      figures_.writes += findings.writes;
      for (const std::string& violation : findings.violations) Violation(violation);
    }
  }

  SoakRandom random_;
  double minutes_;
  test::SettingsFolder settings_;
  QTemporaryDir folder_;
  QString savePath_;
  Narration narration_;
  Figures figures_;
  FreshValues values_{random_};
  DriveRack rack_{folder_.path(), random_, values_, figures_, narration_};
  SoakDrive* connectedTo_ = nullptr;
  ConnectionWatch::Link lastState_ = ConnectionWatch::Link::Open;
  std::vector<ConfirmedEntry> confirmed_;
  bool monitoring_ = false;
  bool ending_ = false;
  bool pendingSaveCheck_ = false;
  std::string lastStep_;
  SteadyClock clock_;
  test::ScriptedDialogs dialogs_;
  AppContext context_{clock_, MakePortFactory(clock_)};
  TMainForm form_{context_, dialogs_};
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
