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
#include "support/scripted_dialogs.h"
#include "support/settings_folder.h"
#include "support/wait_in_event_loop.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace {

using namespace qalt;
using WallClock = std::chrono::steady_clock;

// The program's resident memory and thread count, as the kernel tells them.
struct Footprint {
  double minute = 0;
  long rssKb = 0;
  long threads = 0;
};

// POSIX-only (Linux): the one place that reads /proc. Elsewhere it reports zeros.
Footprint ReadOwnFootprint() {
  Footprint footprint;
#ifdef __linux__
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") status >> footprint.rssKb;
    if (key == "Threads:") status >> footprint.threads;
    status.ignore(1 << 12, '\n');
  }
#endif
  return footprint;
}

QString SimulatorProgram() {
  const QString fromEnvironment = qEnvironmentVariable("QALT_BIN_DIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment + "/qalt-drive-sim";
  return QCoreApplication::applicationDirPath() + "/../bin/qalt-drive-sim";
}

using test::WaitInEventLoop;

// The grid row of a parameter on its sheet; -1 when the sheet does not show it.
int RowOf(std::uint16_t number) {
  const std::span<const CatalogueRow> rows = SheetRows(number / 100);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].number == number) return static_cast<int>(i) + 1;
  }
  return -1;
}

// Parameters an entry can be typed for with a plain number between fixed limits. Pn000 picks the
// model and Pn901 tells the drives apart: neither is typed over.
std::vector<const ParameterRule*> TypableRules() {
  std::vector<const ParameterRule*> rules;
  for (const ParameterRule& rule : ParameterRules()) {
    if (rule.isDigitRule || rule.min.runtime || rule.max.runtime) continue;
    if (rule.number == 0 || rule.number == 901 || RowOf(rule.number) < 0) continue;
    rules.push_back(&rule);
  }
  return rules;
}

// One qalt-drive-sim process: one drive unit, with its own identity and frame log.
struct Drive {
  int index = 0;
  QString name;     // "drive 3"
  QString version;  // its Pn901, which no other drive shares
  QString model;    // its Pn000
  bool probeOnly = false;
  QString logPath;
  QString valuesPath;
  std::map<std::uint16_t, std::string> initialValues;
  std::unique_ptr<QProcess> process;
  QString devicePath;
  bool stopped = false;
  // Undo or Redo ran while the program was connected to it.
  bool undone = false;
};

// An entry confirmed with Enter, and the drive the program was connected to at that moment
// (null while it was connected to none).
struct Confirmed {
  const Drive* drive = nullptr;
  std::uint16_t number = 0;
  std::string valueText;
  double second = 0;
};

struct Figures {
  double minutes = 0;
  int swaps = 0;
  int pulls = 0;
  int probeOnlyDrives = 0;
  int reconnections = 0;
  int losses = 0;
  int notAnswering = 0;
  long exchanges = 0;
  long writes = 0;
  int edits = 0;
  int editorsNotOpened = 0;
  int undos = 0;
  int redos = 0;
  int saves = 0;
  int savedFiles = 0;
  int tabChanges = 0;
  int monitorStarts = 0;
  int settingsRuns = 0;
  int faults = 0;
  int simulatorFailures = 0;
  std::vector<std::string> violations;
  std::vector<Footprint> footprints;
  double maxLatenessMs = 0;
  long ticks = 0;
  long lateTicks = 0;  // more than 50 ms late
  // What the program's error and message boxes said, and how often.
  std::map<std::string, int> errors;
  std::map<std::string, int> messages;
};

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
    Drive* first = StartDriveNow(NewDrive(false));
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

    start_ = WallClock::now();
    figures_.footprints.push_back(ReadOwnFootprint());
    RunUntilTheEnd();
    Finish();
    Print();
    if (figures_.violations.empty()) return 0;
    // The logs that show the violations stay for a look.
    folder_.setAutoRemove(false);
    std::printf("drive logs kept in %s\n", qPrintable(folder_.path()));
    return 1;
  }

 private:
  double Seconds() const {
    return std::chrono::duration<double>(WallClock::now() - start_).count();
  }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  int Between(int low, int high) { return low + Pick(high - low + 1); }
  bool Idle() const { return !form_.DriveBusy(); }

  void Trace(const std::string& what) const {
    if (verbose_) std::cerr << int(Seconds()) << " s: " << what << '\n';
  }

  void Violation(const std::string& what) {
    std::cerr << "VIOLATION: " << what << '\n';
    figures_.violations.push_back(what);
  }

  // --- the drives ---------------------------------------------------------------------------

  // A drive of its own: a new Pn901 and, but for the first, other values for a few parameters
  // and sometimes another model.
  std::unique_ptr<Drive> NewDrive(bool probeOnly) {
    auto drive = std::make_unique<Drive>();
    drive->index = static_cast<int>(drives_.size()) + 1;
    drive->name = QString("drive %1").arg(drive->index);
    drive->version = QString::fromStdString(ValueTextFromNumber(0x0200 + drive->index));
    drive->model = drive->index > 1 && Pick(3) == 0 ? "0061" : "0071";
    drive->probeOnly = probeOnly;
    const QDir folder(folder_.path());
    drive->logPath = folder.filePath(QString("drive-%1.log").arg(drive->index));
    drive->valuesPath = folder.filePath(QString("drive-%1.qalt").arg(drive->index));
    std::map<std::uint16_t, std::string> values{{901, drive->version.toStdString()}};
    if (drive->index > 1) {
      for (int i = 0; i < 12; ++i) {
        const ParameterRule& rule = *typable_[std::size_t(Pick(int(typable_.size())))];
        values[rule.number] = RandomValue(rule).second;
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
    for (const ParameterRule* rule : typable_) {
      drive->initialValues[rule->number] = model.ValueText(rule->number);
    }
    return drive;
  }

  QStringList Arguments(const Drive& drive) const {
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
  void StartDrive(std::unique_ptr<Drive> owned, std::function<void(Drive*)> ready) {
    Drive* drive = owned.get();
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
  Drive* StartDriveNow(std::unique_ptr<Drive> owned) {
    Drive* started = nullptr;
    StartDrive(std::move(owned), [&started](Drive* drive) { started = drive; });
    WaitInEventLoop([&started] { return started != nullptr; }, std::chrono::seconds(5));
    return started;
  }

  // Stops a drive as a pulled plug does: its pseudo-terminal goes away with it.
  void Stop(Drive& drive) {
    if (drive.process && drive.process->state() != QProcess::NotRunning) drive.process->terminate();
  }

  void StopNow(Drive& drive) {
    if (!drive.process || drive.process->state() == QProcess::NotRunning) return;
    drive.process->terminate();
    if (!drive.process->waitForFinished(3000)) {
      drive.process->kill();
      drive.process->waitForFinished(3000);
    }
  }

  // Points the link at a drive in one step, as a by-id link changes: never absent meanwhile.
  bool PointLinkAt(const Drive& drive) {
    Trace("link to " + drive.name.toStdString() + (drive.probeOnly ? " (probe only)" : ""));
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
    Trace(form_.Connection().StatusText().toStdString());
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
    Trace("reconnected to Pn901 " + identity.version);
    if (!connectedTo_) {
      Violation("the program reconnected to a drive none of the simulators is: Pn901 " +
                identity.version);
    } else if (connectedTo_->probeOnly) {
      Violation("the program counts " + connectedTo_->name.toStdString() +
                ", which answers no read, as reconnected");
    }
  }

  // --- the user's steps -----------------------------------------------------------------------

  // A value within the rule, as typed and as the value text it forms, unused by any entry before
  // so that a write tells which entry it came from.
  std::pair<QString, std::string> RandomValue(const ParameterRule& rule) {
    const ValueStore empty{CatalogueValueSets()};
    for (int attempt = 0;; ++attempt) {
      const int value =
          rule.min.constant + Pick(std::max(1, rule.max.constant - rule.min.constant + 1));
      const std::string typed = std::to_string(value);
      const EditVerdict verdict = CheckEdit(rule, typed, empty);
      if (verdict.kind != EditVerdict::Accepted) continue;
      if (usedTexts_.insert({rule.number, verdict.valueText}).second || attempt > 50) {
        return {QString::fromStdString(typed), verdict.valueText};
      }
    }
  }

  void ScheduleStep() {
    QTimer::singleShot(Between(400, 2500), &form_, [this] {
      if (!ending_) {
        Step();
        ScheduleStep();
      }
    });
  }

  void Step() {
    CollectErrors();
    if (RestoreMode()) return;
    if (!monitoring_ && Pick(100) < 60) return Edit();
    switch (Pick(20)) {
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
    for (const ParameterRule* rule : typable_) {
      if (rule->number / 100 == sheet) onSheet.push_back(rule);
    }
    if (onSheet.empty()) return ChangeTab();
    const ParameterRule& rule = *onSheet[std::size_t(Pick(int(onSheet.size())))];
    const auto [typed, valueText] = RandomValue(rule);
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
    confirmed_.push_back({connectedTo_, rule.number, valueText, Seconds()});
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
    tabs->setCurrentIndex((tabs->currentIndex() + 1 + Pick(tabs->count() - 1)) % tabs->count());
    ++figures_.tabChanges;
  }

  // The monitor on for a while, then Parameter > Settings for a while; the next step switches.
  void ScheduleModeChange() {
    QTimer::singleShot(Between(15, 60) * 1000, &form_, [this] {
      if (ending_) return;
      monitoring_ = !monitoring_;
      ScheduleModeChange();
    });
  }

  void CollectErrors() {
    for (const QString& error : dialogs_.errors) {
      ++figures_.errors[error.left(90).toStdString()];
      if (verbose_) {
        std::cerr << int(Seconds()) << " s, after " << lastStep_ << ": " << error.toStdString()
                  << '\n';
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
    QTimer::singleShot(Between(10, 60) * 1000, &form_, [this] {
      if (ending_) return;
      ++figures_.faults;
      switch (Pick(3)) {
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

  Drive* Current() const {
    Drive* current = nullptr;
    for (const auto& drive : drives_) {
      if (!drive->stopped && drive.get() == linkedTo_) current = drive.get();
    }
    return current;
  }

  // The drive is pulled; the link is left dangling or goes too; after a few seconds a drive
  // (another unit) is plugged in again.
  void Pull() {
    ++figures_.pulls;
    Trace("pull");
    if (Drive* current = Current()) Stop(*current);
    if (Pick(2) == 0) {
      RemoveLink();
    } else {
      LeaveLinkDangling();
    }
    QTimer::singleShot(Between(2, 8) * 1000, &form_, [this] { BringBackGoodDrive(nullptr); });
  }

  // Another unit answers behind the link, which changes first; then the old one goes.
  void Swap() {
    ++figures_.swaps;
    Trace("swap");
    Drive* old = Current();
    StartDrive(NewDrive(false), [this, old](Drive* drive) {
      PointLinkAt(*drive);
      if (old) Stop(*old);
      ScheduleFault();
    });
  }

  // A drive that answers the probe but no read takes the place of the one there, and a good
  // one replaces it later.
  void ProbeOnly() {
    ++figures_.probeOnlyDrives;
    Trace("a drive that answers only the probe");
    Drive* old = Current();
    StartDrive(NewDrive(true), [this, old](Drive* drive) {
      PointLinkAt(*drive);
      if (old) Stop(*old);
      QTimer::singleShot(Between(8, 20) * 1000, &form_,
                         [this, drive] { BringBackGoodDrive(drive); });
    });
  }

  void BringBackGoodDrive(Drive* replaced) {
    StartDrive(NewDrive(false), [this, replaced](Drive* drive) {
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
      const double lateMs =
          std::chrono::duration<double, std::milli>(now - previousTick).count() - 5.0;
      previousTick = now;
      ++figures_.ticks;
      if (lateMs > 50) ++figures_.lateTicks;
      figures_.maxLatenessMs = std::max(figures_.maxLatenessMs, lateMs);
    });
    QTimer sampler;
    sampler.setInterval(60 * 1000);
    QObject::connect(&sampler, &QTimer::timeout, [this] {
      Footprint footprint = ReadOwnFootprint();
      footprint.minute = Seconds() / 60.0;
      figures_.footprints.push_back(footprint);
      std::cerr << "minute " << int(footprint.minute + 0.5) << ": " << figures_.reconnections
                << " reconnections, " << figures_.edits << " edits, RSS " << footprint.rssKb
                << " kB, " << footprint.threads << " threads\n";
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
    figures_.minutes = Seconds() / 60.0;
    Footprint last = ReadOwnFootprint();
    last.minute = figures_.minutes;
    figures_.footprints.push_back(last);
    CheckGrowth();
    // Let the job in flight end, then stop every drive so that every log is complete.
    WaitInEventLoop([this] { return Idle(); }, std::chrono::seconds(15));
    for (auto& drive : drives_) StopNow(*drive);
    for (const auto& drive : drives_) CheckLog(*drive);
  }

  // A write a drive took must be an entry confirmed while the program was connected to it, or,
  // after an Undo or Redo there, a value it held before.
  bool Allowed(const Drive& drive, std::uint16_t number, const std::string& valueText) const {
    const auto same = [](const std::string& a, const std::string& b) {
      return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
    };
    for (const Confirmed& entry : confirmed_) {
      if (entry.drive == &drive && entry.number == number && same(entry.valueText, valueText)) {
        return true;
      }
    }
    if (!drive.undone) return false;
    const auto initial = drive.initialValues.find(number);
    return initial != drive.initialValues.end() && same(initial->second, valueText);
  }

  std::string Whence(std::uint16_t number, const std::string& valueText) const {
    for (const Confirmed& entry : confirmed_) {
      if (entry.number == number && entry.valueText == valueText) {
        return " (typed at " + std::to_string(int(entry.second)) + " s while connected to " +
               (entry.drive ? entry.drive->name.toStdString() : std::string("no drive")) + ")";
      }
    }
    return " (never typed)";
  }

  void CheckLog(const Drive& drive) {
    std::ifstream log(drive.logPath.toStdString());
    std::string line;
    double previousMs = 0;
    while (std::getline(log, line)) {
      ++figures_.exchanges;
      const std::string where = drive.name.toStdString() + ": " + line;
      // The gap tells a resend after a reply timeout (a late drive) from a request that did
      // not wait; on a loaded machine the simulator may take in two requests at once.
      const double atMs = std::atof(line.c_str());
      if (line.find(" OVERLAP") != std::string::npos) {
        Violation("a request overlapped a reply, " + std::to_string(int(atMs - previousMs)) +
                  " ms after the one before, " + where);
      }
      previousMs = atMs;
      // "12.345 :P1060014\r -> ...": the frame is the second field.
      const std::size_t frameStart = line.find(' ');
      if (frameStart == std::string::npos) continue;
      const std::string frame =
          line.substr(frameStart + 1, line.find(' ', frameStart + 1) - frameStart - 1);
      if (frame.size() != 11 || frame[0] != ':' || frame.substr(5, 4) == "????") continue;
      ++figures_.writes;
      const std::string number = frame.substr(2, 3);
      const std::string valueText = frame.substr(5, 4);
      if (frame[1] != 'P' || number.find_first_not_of("0123456789") != std::string::npos) {
        Violation("a write nobody confirmed, " + where);
        continue;
      }
      const auto parameter = static_cast<std::uint16_t>(std::stoi(number));
      if (!Allowed(drive, parameter, valueText)) {
        Violation("a write not confirmed for this drive, " + where + Whence(parameter, valueText));
      }
    }
  }

  // Flags memory or threads that grow from one sample to the next for the whole run after the
  // first minute's warming up.
  void CheckGrowth() {
    const std::vector<Footprint>& samples = figures_.footprints;
    if (samples.size() < 6) return;
    bool rssRising = true;
    for (std::size_t i = 2; i < samples.size(); ++i) {
      rssRising = rssRising && samples[i].rssKb >= samples[i - 1].rssKb;
    }
    const long rssGrowthKb = samples.back().rssKb - samples[1].rssKb;
    if (rssRising && rssGrowthKb > 8 * 1024) {
      Violation("memory grows steadily: " + std::to_string(samples[1].rssKb) + " kB to " +
                std::to_string(samples.back().rssKb) + " kB");
    }
    if (samples.back().threads > samples[1].threads + 4) {
      Violation("threads grow: " + std::to_string(samples[1].threads) + " to " +
                std::to_string(samples.back().threads));
    }
  }

  void Print() const {
    const auto extremes = [this](long Footprint::*field) {
      long most = 0;
      for (const Footprint& sample : figures_.footprints) most = std::max(most, sample.*field);
      return std::to_string(figures_.footprints.front().*field) + "/" +
             std::to_string(figures_.footprints.back().*field) + "/" + std::to_string(most);
    };
    std::printf(
        "minutes %.1f, drives %zu, swaps %d, pulls %d, probe-only drives %d, faults %d, "
        "losses %d, not answering %d, reconnections %d\n"
        "exchanges %ld, writes %ld, edits %d (editor not opened %d), undos %d, redos %d, "
        "saves %d (files %d), tab changes %d, monitor starts %d, settings %d\n"
        "RSS kB start/end/max %s, threads start/end/max %s, window thread: max lateness %.1f ms, "
        "%ld of %ld ticks over 50 ms late\n",
        figures_.minutes, drives_.size(), figures_.swaps, figures_.pulls, figures_.probeOnlyDrives,
        figures_.faults, figures_.losses, figures_.notAnswering, figures_.reconnections,
        figures_.exchanges, figures_.writes, figures_.edits, figures_.editorsNotOpened,
        figures_.undos, figures_.redos, figures_.saves, figures_.savedFiles, figures_.tabChanges,
        figures_.monitorStarts, figures_.settingsRuns, extremes(&Footprint::rssKb).c_str(),
        extremes(&Footprint::threads).c_str(), figures_.maxLatenessMs, figures_.lateTicks,
        figures_.ticks);
    if (figures_.simulatorFailures > 0) {
      std::printf("simulators that did not start: %d\n", figures_.simulatorFailures);
    }
    std::printf("error boxes:\n");
    for (const auto& [text, count] : figures_.errors)
      std::printf("  %5d  %s\n", count, text.c_str());
    std::printf("message boxes:\n");
    for (const auto& [text, count] : figures_.messages) {
      std::printf("  %5d  %s\n", count, text.c_str());
    }
    std::printf("violations %zu\n", figures_.violations.size());
    for (const std::string& violation : figures_.violations) {
      std::printf("  %s\n", violation.c_str());
    }
  }

  std::mt19937 random_;
  double minutes_;
  test::SettingsFolder settings_;
  QTemporaryDir folder_;
  QString linkPath_;
  QString savePath_;
  std::vector<const ParameterRule*> typable_ = TypableRules();
  std::vector<std::unique_ptr<Drive>> drives_;
  const Drive* linkedTo_ = nullptr;
  Drive* connectedTo_ = nullptr;
  ConnectionWatch::Link lastState_ = ConnectionWatch::Link::Open;
  std::vector<Confirmed> confirmed_;
  std::set<std::pair<std::uint16_t, std::string>> usedTexts_;
  bool monitoring_ = false;
  bool ending_ = false;
  bool pendingSaveCheck_ = false;
  bool verbose_ = qEnvironmentVariableIsSet("QALT_SOAK_VERBOSE");
  std::string lastStep_;
  WallClock::time_point start_ = WallClock::now();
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
