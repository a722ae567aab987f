// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qalt::cli {

// Exit codes of every qaltctl command, by the kind of failure, from the least to the most serious.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitRefused = 1,  // refused by the drive, out of range, or differences found
  // usage error, or a file that cannot be read or written or is not a parameter file
  kExitUsage = 2,
  // port error, drive not responding, or a garbled reply from the drive
  kExitDriveFault = 3,
  // a run stopped with Ctrl+C or SIGTERM before every drive was done (a shell's code for a
  // program ended by Ctrl+C)
  kExitStopped = 130,
};

}  // namespace qalt::cli
