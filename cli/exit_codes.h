#pragma once

namespace qalt::cli {

// Exit codes of every qaltctl command.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitRefused = 1,    // refused by the drive, out of range, or differences found
  kExitUsage = 2,      // usage error or bad file
  kExitPortError = 3,  // port error or drive not responding
};

}  // namespace qalt::cli
