// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "soak/soak_drive.h"

namespace qalt::soak {

// What one drive's frame log came to.
struct LogFindings {
  long exchanges = 0;  // frames the drive took in
  long writes = 0;     // write requests among them
  std::vector<std::string> violations;
};

// Checks the --log file of one drive (its lines, "12.345 :P1060014\r -> :P1060014\r") against
// the entries the user confirmed: every write the drive took must be an entry confirmed while
// the program was connected to that very drive, or, after an Undo or Redo there, a value it held
// at its start; no request may have overlapped a reply.
LogFindings CheckFrameLog(std::istream& log, const SoakDrive& drive,
                          const std::vector<ConfirmedEntry>& confirmed);

}  // namespace qalt::soak
