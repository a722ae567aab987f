// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "soak/drive_rack.h"
#include "soak/soak_figures.h"
#include "soak/soak_narration.h"
#include "soak/soak_random.h"

namespace qalt::soak {

// What happens to the drive behind the link every 10 to 60 seconds: it is pulled and another
// unit plugged in a few seconds later, swapped for another unit, or replaced by one that answers
// the probe but no read, until a good one takes its place.
class DriveFaults {
 public:
  DriveFaults(DriveRack& rack, SoakRandom& random, Figures& figures, const Narration& narration);
  ~DriveFaults() { rack_.notStarted = nullptr; }
  DriveFaults(const DriveFaults&) = delete;
  DriveFaults& operator=(const DriveFaults&) = delete;

  // Schedules the first fault; each brings on the next.
  void Begin() { ScheduleFault(); }
  // No fault from now on.
  void End() { ending_ = true; }

 private:
  void ScheduleFault();
  void Pull();
  void Swap();
  void ProbeOnly();
  void BringBackGoodDrive(SoakDrive* replaced);

  DriveRack& rack_;
  SoakRandom& random_;
  Figures& figures_;
  const Narration& narration_;
  bool ending_ = false;
  // Owns the timers, so that none outlives the faults.
  QObject timers_;
};

}  // namespace qalt::soak
