// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_progress.h"

#include "cli/terminal.h"

namespace qalt::cli {
namespace {

// Draws a progress bar on one terminal line by returning to its start and writing over it.
constexpr int kBarWidth = 30;

}  // namespace

TerminalProgress::TerminalProgress(std::ostream& err)
    : err_(err), enabled_(StandardErrorIsTerminal()) {}

void TerminalProgress::Begin(const std::string& caption) {
  caption_ = caption;
  Show(0);
}

void TerminalProgress::End() {
  if (enabled_) err_ << '\n' << std::flush;
}

// Expects 0 to 100: 45 gives 45 * 30 / 100 = 13 '#' and 17 '.'.
void TerminalProgress::Show(int position) {
  if (!enabled_) return;
  const int filled = position * kBarWidth / 100;
  err_ << '\r' << caption_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] ";
  // Pads the number to three places, so the line keeps its length between redraws.
  if (position < 100) err_ << ' ';
  if (position < 10) err_ << ' ';
  err_ << position << '%' << std::flush;
}

}  // namespace qalt::cli
