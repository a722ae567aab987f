// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak/drive_rack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "core/clock.h"
#include "random_user/playground.h"
#include "sim/drive_simulator.h"
#include "support/wait_in_event_loop.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt::soak {

// Simulated drives are run as child processes, and one symbolic link is switched between them.
// Starting a drive writes its value file, launches the simulator and, once the first output line
// gives the device path, hands the drive to the caller, who then points the link at it. Drives
// stay in the list after they stop, so raw pointers to them, their numbers and their logs remain
// usable until the rack is destroyed. The link's target is also remembered in memory, and the
// lookup of the plugged-in drive relies on that record rather than on the file system. Start-up
// and exit are noticed through Qt signals, so an event loop has to run.
QString SimulatorProgram() {
  const QString fromEnvironment = qEnvironmentVariable("QALT_BIN_DIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment + "/qalt-drive-sim";
  return QCoreApplication::applicationDirPath() + "/../bin/qalt-drive-sim";
}

DriveRack::DriveRack(const QString& folder, SoakRandom& random, FreshValues& values,
                     Figures& figures, const Narration& narration)
    : folder_(folder),
      linkPath_(QDir(folder).filePath("drive-link")),
      random_(random),
      values_(values),
      figures_(figures),
      narration_(narration) {}

// A drive of its own: a new Pn901 and, but for the first, other values for a few parameters and
// sometimes another model.
std::unique_ptr<SoakDrive> DriveRack::NewDrive(bool probeOnly) {
  auto drive = std::make_unique<SoakDrive>();
  // Counted before Start() appends the drive, and drives are never removed, so no index comes
  // twice: the third drive gets index 3 and its version is formed from 0x0203.
  drive->index = static_cast<int>(drives_.size()) + 1;
  drive->name = QString("drive %1").arg(drive->index);
  drive->version = QString::fromStdString(ValueTextFromNumber(0x0200 + drive->index));
  drive->model = drive->index > 1 && random_.Pick(3) == 0 ? "0061" : "0071";
  drive->probeOnly = probeOnly;
  const QDir folder(folder_);
  drive->logPath = folder.filePath(QString("drive-%1.log").arg(drive->index));
  drive->valuesPath = folder.filePath(QString("drive-%1.qalt").arg(drive->index));
  const std::vector<const ParameterRule*>& typable = values_.Typable();
  test::FileRecords records{{kSoftwareVersionParameter, drive->version.toStdString()}};
  if (drive->index > 1) {
    // The same parameter can be drawn more than once; the later value then replaces the earlier
    // one, so a drive may end up with fewer than twelve changed parameters.
    for (int i = 0; i < 12; ++i) {
      const ParameterRule& rule = *typable[std::size_t(random_.Pick(int(typable.size())))];
      records[rule.number] = values_.Next(rule).second;
    }
  }
  QFile file(drive->valuesPath);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(test::FileBytes(records));
  // Closing flushes the records, which must be on disk before the model below loads the same path.
  file.close();
  // What the drive holds at its start, read as the simulator itself reads the file.
  SteadyClock clock;
  DriveSimulator model(clock, drive->model.toStdString());
  model.LoadValueFile(drive->valuesPath.toStdString());
  // Asking the model covers every typable parameter, including those the file does not mention.
  for (const ParameterRule* rule : typable) {
    drive->initialValues[rule->number] = model.ValueText(rule->number);
  }
  return drive;
}

QStringList DriveRack::Arguments(const SoakDrive& drive) const {
  QStringList arguments{"--log",          drive.logPath, "--values",
                        drive.valuesPath, "--model",     drive.model};
  // Every reply cut short: the probe counts any character, no read gets a whole reply.
  if (drive.probeOnly)
    arguments << "--truncate-every"
              << "1";
  return arguments;
}

void DriveRack::Start(bool probeOnly, std::function<void(SoakDrive*)> ready) {
  drives_.push_back(NewDrive(probeOnly));
  SoakDrive* drive = drives_.back().get();
  drive->process = std::make_unique<QProcess>();
  QProcess* process = drive->process.get();
  // Shared by the output handler and the timeout, both of which run after this function has
  // returned.
  auto answered = std::make_shared<bool>(false);
  QObject::connect(process, &QProcess::readyReadStandardOutput, [drive, process, ready, answered] {
    // Output may arrive in pieces, so nothing is read until a whole line is there; the flag keeps
    // later output from calling `ready` again.
    if (*answered || !process->canReadLine()) return;
    *answered = true;
    drive->devicePath = QString::fromLocal8Bit(process->readLine()).trimmed();
    ready(drive);
  });
  QObject::connect(process, &QProcess::finished, [drive] { drive->stopped = true; });
  // With the process as context object, the timer dies with it and cannot touch a destroyed drive.
  QTimer::singleShot(5000, process, [this, drive, answered] {
    if (*answered) return;
    ++figures_.simulatorFailures;
    std::cerr << drive->name.toStdString() << " did not start\n";
    if (notStarted) notStarted();
  });
  process->start(SimulatorProgram(), Arguments(*drive));
}

SoakDrive* DriveRack::StartNow() {
  SoakDrive* started = nullptr;
  Start(false, [&started](SoakDrive* drive) { started = drive; });
  // The callback that sets `started` comes from the event loop, so a plain blocking wait would
  // never see it. The result is null if no path arrives in time.
  test::WaitInEventLoop([&started] { return started != nullptr; }, std::chrono::seconds(5));
  return started;
}

// Only asks the process to end and returns at once; `stopped` turns true later, when the finished
// signal is delivered.
void DriveRack::Stop(SoakDrive& drive) {
  if (drive.process && drive.process->state() != QProcess::NotRunning) drive.process->terminate();
}

void DriveRack::StopNow(SoakDrive& drive) {
  if (!drive.process || drive.process->state() == QProcess::NotRunning) return;
  drive.process->terminate();
  // A process that ignores the request for 3 s is killed, so one drive holds up the caller for
  // about 6 s at worst.
  if (!drive.process->waitForFinished(3000)) {
    drive.process->kill();
    drive.process->waitForFinished(3000);
  }
}

void DriveRack::StopAllNow() {
  for (auto& drive : drives_) StopNow(*drive);
}

bool DriveRack::PointLinkAt(const SoakDrive& drive) {
  narration_.Trace("link to " + drive.name.toStdString() +
                   (drive.probeOnly ? " (probe only)" : ""));
  namespace fs = std::filesystem;
  const fs::path link = linkPath_.toStdString();
  const fs::path fresh = link.string() + ".new";
  std::error_code error;
  // A leftover from an earlier failed switch would make create_symlink fail; removing a name that
  // does not exist is no error.
  fs::remove(fresh, error);
  fs::create_symlink(drive.devicePath.toStdString(), fresh, error);
  // Both names are in the same folder, so the rename replaces the old link atomically.
  if (!error) fs::rename(fresh, link, error);
  if (error) {
    std::cerr << "cannot point the link at " << drive.devicePath.toStdString() << ": "
              << error.message() << '\n';
    return false;
  }
  // Recorded only after the rename succeeded, so after a failure Linked() still goes by the
  // previous target.
  linkedTo_ = &drive;
  return true;
}

void DriveRack::RemoveLink() {
  std::error_code error;
  std::filesystem::remove(linkPath_.toStdString(), error);
  linkedTo_ = nullptr;
}

void DriveRack::LeaveLinkDangling() {
  namespace fs = std::filesystem;
  const fs::path link = linkPath_.toStdString();
  const fs::path fresh = link.string() + ".new";
  std::error_code error;
  fs::remove(fresh, error);
  fs::create_symlink(QDir(folder_).filePath("unplugged").toStdString(), fresh, error);
  if (!error) fs::rename(fresh, link, error);
  linkedTo_ = nullptr;
}

SoakDrive* DriveRack::Linked() const {
  SoakDrive* current = nullptr;
  for (const auto& drive : drives_) {
    // A drive that has exited no longer counts, even while the link still names its device.
    // Searching the list also yields a mutable pointer, which `linkedTo_` is not.
    if (!drive->stopped && drive.get() == linkedTo_) current = drive.get();
  }
  return current;
}

SoakDrive* DriveRack::WithVersion(const std::string& version) const {
  SoakDrive* found = nullptr;
  for (const auto& drive : drives_) {
    if (drive->version.compare(QString::fromStdString(version), Qt::CaseInsensitive) == 0) {
      found = drive.get();
    }
  }
  return found;
}

}  // namespace qalt::soak
