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

QString SimulatorProgram() {
  const QString fromEnvironment = qEnvironmentVariable("QALT_BIN_DIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment + "/qalt-drive-sim";
  return QCoreApplication::applicationDirPath() + "/../bin/qalt-drive-sim";
}

using test::WaitInEventLoop;

class ReconnectSoak {
 public:
  ReconnectSoak(unsigned seed, double minutes) : random_(seed), minutes_(minutes) {
    linkPath_ = QDir(folder_.path()).filePath("drive-link");
    savePath_ = QDir(folder_.path()).filePath("saved.qalt");
    QObject::connect(&form_.Connection(), &ConnectionWatch::StatusChanged,
                     [this] { WatchConnection(); });
    QObject::connect(&form_.Connection(), &ConnectionWatch::Reconnected,
                     [this](const DriveIdentity& identity) { OnReconnected(identity); });
  }

  ~ReconnectSoak() {
    for (auto& drive : drives_) StopNow(*drive);
  }

  ReconnectSoak(const ReconnectSoak&) = delete;
  ReconnectSoak& operator=(const ReconnectSoak&) = delete;

  int Run() {
    if (!folder_.isValid() || !QFileInfo::exists(SimulatorProgram())) {
      std::cerr << "qalt-drive-sim not found at " << SimulatorProgram().toStdString() << '\n';
      return 2;
    }
    SoakDrive* first = StartDriveNow(NewDrive(false));
    if (!first || !PointLinkAt(*first)) return 2;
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
    std::fputs(FiguresText(figures_, drives_.size()).c_str(), stdout);
    if (figures_.violations.empty()) return 0;
    // The logs that show the violations stay for a look.
    folder_.setAutoRemove(false);
    std::printf("drive logs kept in %s\n", qPrintable(folder_.path()));
    return 1;
  }

 private:
  bool Idle() const { return !form_.DriveBusy(); }

  void Violation(const std::string& what) { figures_.AddViolation(what); }

  // --- the drives ---------------------------------------------------------------------------

  // A drive of its own: a new Pn901 and, but for the first, other values for a few parameters
  // and sometimes another model.
  std::unique_ptr<SoakDrive> NewDrive(bool probeOnly) {
    auto drive = std::make_unique<SoakDrive>();
    drive->index = static_cast<int>(drives_.size()) + 1;
    drive->name = QString("drive %1").arg(drive->index);
    drive->version = QString::fromStdString(ValueTextFromNumber(0x0200 + drive->index));
    drive->model = drive->index > 1 && random_.Pick(3) == 0 ? "0061" : "0071";
    drive->probeOnly = probeOnly;
    const QDir folder(folder_.path());
    drive->logPath = folder.filePath(QString("drive-%1.log").arg(drive->index));
    drive->valuesPath = folder.filePath(QString("drive-%1.qalt").arg(drive->index));
    std::map<std::uint16_t, std::string> values{{901, drive->version.toStdString()}};
    if (drive->index > 1) {
      for (int i = 0; i < 12; ++i) {
        const ParameterRule& rule =
            *values_.Typable()[std::size_t(random_.Pick(int(values_.Typable().size())))];
        values[rule.number] = values_.Next(rule).second;
      }
    }
    std::ofstream file(drive->valuesPath.toStdString(), std::ios::binary | std::ios::trunc);
    for (const auto& [number, text] : values) {
      char record[16];
      std::snprintf(record, sizeof record, "P%03u%s\r\n", unsigned(number), text.c_str());
      file << record;
    }
    file.close();
    // What the drive holds at its start, read as the simulator itself reads the file.
    SteadyClock clock;
    DriveSimulator model(clock, drive->model.toStdString());
    model.LoadValueFile(drive->valuesPath.toStdString());
    for (const ParameterRule* rule : values_.Typable()) {
      drive->initialValues[rule->number] = model.ValueText(rule->number);
    }
    return drive;
  }

  QStringList Arguments(const SoakDrive& drive) const {
    QStringList arguments{"--log",          drive.logPath, "--values",
                          drive.valuesPath, "--model",     drive.model};
    // Every reply cut short: the probe counts any character, no read gets a whole reply.
    if (drive.probeOnly)
      arguments << "--truncate-every"
                << "1";
    return arguments;
  }

  // Starts a drive's simulator and calls `ready` with it once it printed its device path, from
  // the event loop: the window thread goes on meanwhile.
  void StartDrive(std::unique_ptr<SoakDrive> owned, std::function<void(SoakDrive*)> ready) {
    SoakDrive* drive = owned.get();
    drives_.push_back(std::move(owned));
    drive->process = std::make_unique<QProcess>();
    QProcess* process = drive->process.get();
    auto answered = std::make_shared<bool>(false);
    QObject::connect(process, &QProcess::readyReadStandardOutput,
                     [drive, process, ready, answered] {
                       if (*answered || !process->canReadLine()) return;
                       *answered = true;
                       drive->devicePath = QString::fromLocal8Bit(process->readLine()).trimmed();
                       ready(drive);
                     });
    QObject::connect(process, &QProcess::finished, [drive] { drive->stopped = true; });
    QTimer::singleShot(5000, process, [this, drive, answered] {
      if (*answered) return;
      ++figures_.simulatorFailures;
      std::cerr << drive->name.toStdString() << " did not start\n";
      if (!ending_) ScheduleFault();
    });
    process->start(SimulatorProgram(), Arguments(*drive));
  }

  // The same, waiting for the device path: only before the program runs.
  SoakDrive* StartDriveNow(std::unique_ptr<SoakDrive> owned) {
    SoakDrive* started = nullptr;
    StartDrive(std::move(owned), [&started](SoakDrive* drive) { started = drive; });
    WaitInEventLoop([&started] { return started != nullptr; }, std::chrono::seconds(5));
    return started;
  }

  // Stops a drive as a pulled plug does: its pseudo-terminal goes away with it.
  void Stop(SoakDrive& drive) {
    if (drive.process && drive.process->state() != QProcess::NotRunning) drive.process->terminate();
  }

  void StopNow(SoakDrive& drive) {
    if (!drive.process || drive.process->state() == QProcess::NotRunning) return;
    drive.process->terminate();
    if (!drive.process->waitForFinished(3000)) {
      drive.process->kill();
      drive.process->waitForFinished(3000);
    }
  }

  // Points the link at a drive in one step, as a by-id link changes: never absent meanwhile.
  bool PointLinkAt(const SoakDrive& drive) {
    narration_.Trace("link to " + drive.name.toStdString() +
                     (drive.probeOnly ? " (probe only)" : ""));
    namespace fs = std::filesystem;
    const fs::path link = linkPath_.toStdString();
    const fs::path fresh = link.string() + ".new";
    std::error_code error;
    fs::remove(fresh, error);
    fs::create_symlink(drive.devicePath.toStdString(), fresh, error);
    if (!error) fs::rename(fresh, link, error);
    if (error) {
      std::cerr << "cannot point the link at " << drive.devicePath.toStdString() << ": "
                << error.message() << '\n';
      return false;
    }
    linkedTo_ = &drive;
    return true;
  }

  void RemoveLink() {
    std::error_code error;
    std::filesystem::remove(linkPath_.toStdString(), error);
    linkedTo_ = nullptr;
  }

  // Leaves the link dangling. Pseudo-terminal numbers are handed out again at once, so a link
  // left on the old number could lead to another program's terminal on a shared machine: it is
  // pointed at a device that never exists instead.
  void LeaveLinkDangling() {
    namespace fs = std::filesystem;
    const fs::path link = linkPath_.toStdString();
    const fs::path fresh = link.string() + ".new";
    std::error_code error;
    fs::remove(fresh, error);
    fs::create_symlink(QDir(folder_.path()).filePath("unplugged").toStdString(), fresh, error);
    if (!error) fs::rename(fresh, link, error);
    linkedTo_ = nullptr;
  }

  // --- the program ----------------------------------------------------------------------------

  bool Connect() {
    form_.CommForm()->ComboBox1->setEditText(linkPath_);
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
    connectedTo_ = nullptr;
    for (auto& drive : drives_) {
      if (drive->version.compare(QString::fromStdString(identity.version), Qt::CaseInsensitive) ==
          0) {
        connectedTo_ = drive.get();
      }
    }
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

  // --- the faults -----------------------------------------------------------------------------

  void ScheduleFault() {
    QTimer::singleShot(random_.Between(10, 60) * 1000, &form_, [this] {
      if (ending_) return;
      ++figures_.faults;
      switch (random_.Pick(3)) {
        case 0:
          Pull();
          break;
        case 1:
          Swap();
          break;
        default:
          ProbeOnly();
          break;
      }
    });
  }

  SoakDrive* Current() const {
    SoakDrive* current = nullptr;
    for (const auto& drive : drives_) {
      if (!drive->stopped && drive.get() == linkedTo_) current = drive.get();
    }
    return current;
  }

  // The drive is pulled; the link is left dangling or goes too; after a few seconds a drive
  // (another unit) is plugged in again.
  void Pull() {
    ++figures_.pulls;
    narration_.Trace("pull");
    if (SoakDrive* current = Current()) Stop(*current);
    if (random_.Pick(2) == 0) {
      RemoveLink();
    } else {
      LeaveLinkDangling();
    }
    QTimer::singleShot(random_.Between(2, 8) * 1000, &form_,
                       [this] { BringBackGoodDrive(nullptr); });
  }

  // Another unit answers behind the link, which changes first; then the old one goes.
  void Swap() {
    ++figures_.swaps;
    narration_.Trace("swap");
    SoakDrive* old = Current();
    StartDrive(NewDrive(false), [this, old](SoakDrive* drive) {
      PointLinkAt(*drive);
      if (old) Stop(*old);
      ScheduleFault();
    });
  }

  // A drive that answers the probe but no read takes the place of the one there, and a good
  // one replaces it later.
  void ProbeOnly() {
    ++figures_.probeOnlyDrives;
    narration_.Trace("a drive that answers only the probe");
    SoakDrive* old = Current();
    StartDrive(NewDrive(true), [this, old](SoakDrive* drive) {
      PointLinkAt(*drive);
      if (old) Stop(*old);
      QTimer::singleShot(random_.Between(8, 20) * 1000, &form_,
                         [this, drive] { BringBackGoodDrive(drive); });
    });
  }

  void BringBackGoodDrive(SoakDrive* replaced) {
    StartDrive(NewDrive(false), [this, replaced](SoakDrive* drive) {
      PointLinkAt(*drive);
      if (replaced) Stop(*replaced);
      ScheduleFault();
    });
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
      loop.quit();
    });
    ticker.start();
    sampler.start();
    ScheduleStep();
    ScheduleModeChange();
    ScheduleFault();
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
    for (auto& drive : drives_) StopNow(*drive);
    for (const auto& drive : drives_) {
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
  QString linkPath_;
  QString savePath_;
  Narration narration_;
  FreshValues values_{random_};
  std::vector<std::unique_ptr<SoakDrive>> drives_;
  const SoakDrive* linkedTo_ = nullptr;
  SoakDrive* connectedTo_ = nullptr;
  ConnectionWatch::Link lastState_ = ConnectionWatch::Link::Open;
  std::vector<ConfirmedEntry> confirmed_;
  bool monitoring_ = false;
  bool ending_ = false;
  bool pendingSaveCheck_ = false;
  std::string lastStep_;
  Figures figures_;
  SteadyClock clock_;
  test::ScriptedDialogs dialogs_;
  AppContext context_{clock_, MakePortFactory(clock_)};
  TMainForm form_{context_, dialogs_};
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
