// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak/drive_faults.h"

#include <QTimer>

namespace qalt::soak {

DriveFaults::DriveFaults(DriveRack& rack, SoakRandom& random, Figures& figures,
                         const Narration& narration)
    : rack_(rack), random_(random), figures_(figures), narration_(narration) {
  rack_.notStarted = [this] {
    if (!ending_) ScheduleFault();
  };
}

void DriveFaults::ScheduleFault() {
  QTimer::singleShot(random_.Between(10, 60) * 1000, &timers_, [this] {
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

// The drive is pulled; the link is left dangling or goes too; after a few seconds a drive
// (another unit) is plugged in again.
void DriveFaults::Pull() {
  ++figures_.pulls;
  narration_.Trace("pull");
  if (SoakDrive* current = rack_.Linked()) rack_.Stop(*current);
  if (random_.Pick(2) == 0) {
    rack_.RemoveLink();
  } else {
    rack_.LeaveLinkDangling();
  }
  QTimer::singleShot(random_.Between(2, 8) * 1000, &timers_,
                     [this] { BringBackGoodDrive(nullptr); });
}

// Another unit answers behind the link, which changes first; then the old one goes.
void DriveFaults::Swap() {
  ++figures_.swaps;
  narration_.Trace("swap");
  SoakDrive* old = rack_.Linked();
  rack_.Start(false, [this, old](SoakDrive* drive) {
    rack_.PointLinkAt(*drive);
    if (old) rack_.Stop(*old);
    ScheduleFault();
  });
}

// A drive that answers the probe but no read takes the place of the one there, and a good one
// replaces it later.
void DriveFaults::ProbeOnly() {
  ++figures_.probeOnlyDrives;
  narration_.Trace("a drive that answers only the probe");
  SoakDrive* old = rack_.Linked();
  rack_.Start(true, [this, old](SoakDrive* drive) {
    rack_.PointLinkAt(*drive);
    if (old) rack_.Stop(*old);
    QTimer::singleShot(random_.Between(8, 20) * 1000, &timers_,
                       [this, drive] { BringBackGoodDrive(drive); });
  });
}

void DriveFaults::BringBackGoodDrive(SoakDrive* replaced) {
  rack_.Start(false, [this, replaced](SoakDrive* drive) {
    rack_.PointLinkAt(*drive);
    if (replaced) rack_.Stop(*replaced);
    ScheduleFault();
  });
}

}  // namespace qalt::soak
