// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "soak/soak_drive.h"
#include "soak/soak_figures.h"
#include "soak/soak_narration.h"
#include "soak/soak_random.h"
#include "soak/typable_parameters.h"

namespace qalt::soak {

// Where qalt-drive-sim is: in $QALT_BIN_DIR, else in ../bin beside this program.
QString SimulatorProgram();

// The simulated drives of the run, each a qalt-drive-sim process on a pseudo-terminal, and the
// symbolic link that leads to whichever of them is plugged in, as a by-id link does. Their
// logs and value files stay in `folder`.
class DriveRack {
 public:
  DriveRack(const QString& folder, SoakRandom& random, FreshValues& values, Figures& figures,
            const Narration& narration);
  ~DriveRack() { StopAllNow(); }
  DriveRack(const DriveRack&) = delete;
  DriveRack& operator=(const DriveRack&) = delete;

  // Starts a new drive and calls `ready` with it once its simulator printed its device path,
  // from the event loop: the window thread goes on meanwhile. `probeOnly`: it answers the probe
  // but no read.
  void Start(bool probeOnly, std::function<void(SoakDrive*)> ready);
  // The same for a good drive, waiting for the device path: only before the program runs.
  SoakDrive* StartNow();
  // Stops a drive as a pulled plug does: its pseudo-terminal goes away with it.
  void Stop(SoakDrive& drive);
  // Stops every drive and waits for it, so that every log is complete.
  void StopAllNow();

  // Points the link at a drive in one step, as a by-id link changes: never absent meanwhile.
  bool PointLinkAt(const SoakDrive& drive);
  void RemoveLink();
  // Leaves the link dangling. Pseudo-terminal numbers are handed out again at once, so a link
  // left on the old number could lead to another program's terminal on a shared machine: it is
  // pointed at a device that never exists instead.
  void LeaveLinkDangling();

  const QString& LinkPath() const { return linkPath_; }
  // The running drive the link leads to, if any.
  SoakDrive* Linked() const;
  // The drive whose Pn901 is `version`, if any.
  SoakDrive* WithVersion(const std::string& version) const;
  const std::vector<std::unique_ptr<SoakDrive>>& Drives() const { return drives_; }

  // Called when a simulator did not start within 5 s.
  std::function<void()> notStarted;

 private:
  std::unique_ptr<SoakDrive> NewDrive(bool probeOnly);
  QStringList Arguments(const SoakDrive& drive) const;
  void StopNow(SoakDrive& drive);

  QString folder_;
  QString linkPath_;
  SoakRandom& random_;
  FreshValues& values_;
  Figures& figures_;
  const Narration& narration_;
  std::vector<std::unique_ptr<SoakDrive>> drives_;
  const SoakDrive* linkedTo_ = nullptr;
};

}  // namespace qalt::soak
