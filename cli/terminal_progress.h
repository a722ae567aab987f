// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

#include "parameter_files/parameter_transfer.h"

namespace qalt::cli {

// Where a command that moves many parameters shows how far it got, 0 to 100.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void Begin(const std::string& caption) = 0;
  virtual void Show(int position) = 0;
  virtual void End() = 0;
};

// One stretch of progress under a caption, ended however the command leaves.
class ProgressScope {
 public:
  ProgressScope(ProgressSink& sink, const std::string& caption) : sink_(sink) {
    sink_.Begin(caption);
  }
  ~ProgressScope() { sink_.End(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  void Show(int position) { sink_.Show(position); }
  ProgressStep Step() {
    return [this](int position) { Show(position); };
  }

 private:
  ProgressSink& sink_;
};

// The bar of a run on one drive: a 0 to 100 bar redrawn in place on standard error; draws nothing
// when standard error is not a terminal, so logs and pipes get no control codes.
class TerminalProgress final : public ProgressSink {
 public:
  explicit TerminalProgress(std::ostream& err);

  void Begin(const std::string& caption) override;
  void Show(int position) override;
  // Ends the bar's line, so that what follows starts on a line of its own.
  void End() override;

 private:
  std::ostream& err_;
  std::string caption_;
  bool enabled_;
};

}  // namespace qalt::cli
