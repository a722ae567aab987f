// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cli/run_board.h"

namespace qalt::cli {

// Shows a run on several ports as it goes. Live, on a terminal: one line per port on standard
// error, redrawn in place, and what the ports printed held back until the end, then printed port
// by port. Otherwise (a pipe, a log): each line as it comes, after its port's name. With
// `outputInSummary` the ports' standard output is left to the summary.
class BoardView {
 public:
  BoardView(std::ostream& out, std::ostream& err, bool live, bool outputInSummary);

  void Update(const std::vector<PortLine>& lines, const std::vector<PortStatus>& ports);
  // A line of qaltctl's own on standard error.
  void Say(const std::string& line, const std::vector<PortStatus>& ports);
  void Finish(const std::vector<PortStatus>& ports);

 private:
  // Redraws the board when it changed.
  void Draw(const std::vector<PortStatus>& ports);
  void Print(const std::string& port, OutputStream stream, const std::string& text);

  std::ostream& out_;
  std::ostream& err_;
  bool live_;
  bool outputInSummary_;
  int columns_ = 80;
  std::size_t drawn_ = 0;           // board lines on the terminal above the cursor
  std::vector<std::string> shown_;  // what they show
};

}  // namespace qalt::cli
