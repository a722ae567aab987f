#include "cli/terminal_progress.h"

#include <cstdio>
#include <utility>

// Platform-dependent: asking whether a stream is a terminal (see StandardErrorIsTerminal).
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace qalt::cli {
namespace {

constexpr int kBarWidth = 30;

}  // namespace

// Platform-dependent: the only call of qaltctl that differs between Windows and POSIX.
bool StandardErrorIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

TerminalProgress::TerminalProgress(std::ostream& err, std::string caption)
    : err_(err), caption_(std::move(caption)), enabled_(StandardErrorIsTerminal()) {
  Show(0);
}

TerminalProgress::~TerminalProgress() {
  if (enabled_) err_ << '\n' << std::flush;
}

void TerminalProgress::Show(int position) {
  if (!enabled_) return;
  const int filled = position * kBarWidth / 100;
  err_ << '\r' << caption_ << " [" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] ";
  if (position < 100) err_ << ' ';
  if (position < 10) err_ << ' ';
  err_ << position << '%' << std::flush;
}

}  // namespace qalt::cli
