// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

namespace qalt::cli {

// Ctrl+C and SIGTERM taken as a request to stop, for as long as an object of this class lives: the
// first sets what Requested() and Flag() read; a second one ends the program at once, as it does
// by default. One at a time.
class InterruptRequest {
 public:
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  bool Requested() const;
  // Set by the request: a link's stop flag.
  const std::atomic<bool>& Flag() const;
};

}  // namespace qalt::cli
