#pragma once

#include <ostream>
#include <string>

#include "commands/parameter_transfer.h"

namespace qalt::cli {

// Whether qaltctl's standard error goes to a terminal, where a progress bar can be redrawn.
bool StandardErrorIsTerminal();

// A 0 to 100 bar redrawn in place on standard error while a command moves many parameters;
// draws nothing when standard error is not a terminal, so logs and pipes get no control codes.
class TerminalProgress {
 public:
  TerminalProgress(std::ostream& err, std::string caption);
  // Ends the bar's line, so that what follows starts on a line of its own.
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void Show(int position);
  ProgressStep Step() {
    return [this](int position) { Show(position); };
  }

 private:
  std::ostream& err_;
  std::string caption_;
  bool enabled_;
};

}  // namespace qalt::cli
