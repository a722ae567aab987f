// The one place where qaltctl handles a signal. std::signal serves on POSIX and on Windows alike,
// where the C runtime turns Ctrl+C into SIGINT.
#include "cli/interrupt_request.h"

#include <csignal>

namespace qalt::cli {
namespace {

// A signal handler can reach nothing but a flag of static storage.
volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void NoteInterrupt(int) {
  interruptRequested = 1;
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

InterruptRequest::InterruptRequest() {
  interruptRequested = 0;
  std::signal(SIGINT, NoteInterrupt);
}

InterruptRequest::~InterruptRequest() {
  std::signal(SIGINT, SIG_DFL);
}

bool InterruptRequest::Requested() const {
  return interruptRequested != 0;
}

}  // namespace qalt::cli
