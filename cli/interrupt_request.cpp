// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where qaltctl handles a signal. std::signal serves on POSIX and on Windows alike,
// where the C runtime turns Ctrl+C into SIGINT.
#include "cli/interrupt_request.h"

#include <atomic>
#include <csignal>

namespace qalt::cli {
namespace {

// A signal handler can reach nothing but a flag of static storage. The handler runs on whichever
// thread the system picks while the port threads run, so the flag is an atomic, and lock-free:
// only those are safe to touch from a signal handler.
std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

extern "C" void NoteInterrupt(int signal) {
  interruptRequested.store(true);
  std::signal(signal, SIG_DFL);
}

}  // namespace

InterruptRequest::InterruptRequest() {
  interruptRequested.store(false);
  for (const int signal : kStopSignals) std::signal(signal, NoteInterrupt);
}

InterruptRequest::~InterruptRequest() {
  for (const int signal : kStopSignals) std::signal(signal, SIG_DFL);
}

bool InterruptRequest::Requested() const {
  return interruptRequested.load();
}

const std::atomic<bool>& InterruptRequest::Flag() const {
  return interruptRequested;
}

}  // namespace qalt::cli
