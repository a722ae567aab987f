// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// POSIX-only: a full disk, made by lowering the largest file this process may write
// (RLIMIT_FSIZE). Writes past the limit fail with EFBIG, as they would with ENOSPC on a full disk:
// a write that does not fit is cut short and the next one fails.

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif
#include <cstdint>

namespace qalt::test {

class FileSizeLimit {
 public:
#ifndef _WIN32
  static constexpr bool kAvailable = true;

  // Files written from now on end at `bytes`; files already larger cannot grow.
  explicit FileSizeLimit(std::uint64_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    // Past the limit the system also sends SIGXFSZ, which would end the program.
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
  }

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
#else
  static constexpr bool kAvailable = false;
  explicit FileSizeLimit(std::uint64_t) {}
#endif

 public:
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

}  // namespace qalt::test
