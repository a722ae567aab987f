// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qalt::cli {

// Ctrl+C taken as a request to stop, for as long as an object of this class lives: the first press
// sets what Requested() reads; a second one ends the program at once, as Ctrl+C does by default.
// One at a time.
class InterruptRequest {
 public:
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  bool Requested() const;
};

}  // namespace qalt::cli
