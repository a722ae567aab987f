// SPDX-License-Identifier: GPL-3.0-or-later
// Platform-dependent: the one place where the program handles a signal, and the only POSIX
// calls of the windows. A signal handler may do next to nothing, so it writes a byte into a
// pipe, and the event loop, which watches the other end, does the rest.
#include "gui/app/termination_signals.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <atomic>
#include <csignal>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qalt {

#ifdef Q_OS_UNIX

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A signal handler can reach nothing but a flag of static storage, and only a lock-free atomic
// of it safely: the pipe's end to write to, or -1.
std::atomic<int> wakeUpEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteTerminationSignal(int signal) {
  const int end = wakeUpEnd.load();
  if (end >= 0) {
    const char wakeUp = 1;
    // Full or not, the pipe already holds a wake-up: nothing is lost when this one is not taken.
    [[maybe_unused]] const ssize_t written = write(end, &wakeUp, 1);
  }
  std::signal(signal, SIG_DFL);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
  int ends[2];
  if (pipe(ends) != 0) return;
  readEnd_ = ends[0];
  writeEnd_ = ends[1];
  for (const int end : ends) {
    fcntl(end, F_SETFD, FD_CLOEXEC);
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
  }
  notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { TakeWakeUps(); });
  wakeUpEnd.store(writeEnd_);
  for (const int signal : kTerminationSignals) std::signal(signal, NoteTerminationSignal);
}

TerminationSignals::~TerminationSignals() {
  if (readEnd_ < 0) return;
  for (const int signal : kTerminationSignals) std::signal(signal, SIG_DFL);
  wakeUpEnd.store(-1);
  delete notifier_;
  close(readEnd_);
  close(writeEnd_);
}

void TerminationSignals::TakeWakeUps() {
  char wakeUps[16];
  while (read(readEnd_, wakeUps, sizeof wakeUps) > 0) {
  }
  emit Received();
}

#else

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::TakeWakeUps() {}

#endif

}  // namespace qalt
