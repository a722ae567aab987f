// SPDX-License-Identifier: GPL-3.0-or-later
// POSIX only: pseudo-terminal, poll() and signal handling of qalt-drive-sim.

#include "sim/posix/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

#include "protocol/wire_timing.h"

namespace qalt {
namespace {

// A signal handler can reach nothing but a flag of static storage.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) {
  stopRequested = 1;
}

// Bounds every poll, so that a signal landing between the flag check and the poll is seen soon.
constexpr std::chrono::milliseconds kLongestPoll{250};
constexpr std::size_t kReadChunk = 256;

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: poll() must return EINTR
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

PtyServer::PtyServer(DriveSimulator& drive, Clock& clock, bool paceAtWireRate)
    : drive_(drive), clock_(clock), pace_(paceAtWireRate) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0) ThrowSystemError("posix_openpt");
  try {
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) ThrowSystemError("grantpt");
    const char* name = ptsname(master_);
    if (name == nullptr) ThrowSystemError("ptsname");
    devicePath_ = name;
    slave_ = open(devicePath_.c_str(), O_RDWR | O_NOCTTY);
    if (slave_ < 0) ThrowSystemError("open pseudo-terminal");
  } catch (...) {
    close(master_);
    throw;
  }
  termios raw{};
  if (tcgetattr(slave_, &raw) == 0) {
    cfmakeraw(&raw);
    tcsetattr(slave_, TCSANOW, &raw);
  }
  // A client that stops reading must not stall the drive: replies nobody takes are dropped.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  InstallStopHandlers();
}

PtyServer::~PtyServer() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

void PtyServer::ServeUntilStopped() {
  while (stopRequested == 0) {
    const Clock::TimePoint now = clock_.Now();
    SendDue(now);
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kLongestPoll);
    if (!outgoing_.empty()) {
      const Clock::TimePoint due = outgoing_.front().due;
      // poll() counts whole milliseconds; the last fraction is slept to the exact deadline, so
      // that characters keep to their absolute schedule instead of drifting.
      if (due - now < std::chrono::milliseconds(1)) {
        clock_.SleepUntil(due);
        continue;
      }
      wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(due - now));
    }
    pollfd watched{master_, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(wait.count()));
    if (ready < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError("poll");
    }
    if (ready == 0) continue;
    if ((watched.revents & POLLIN) != 0) {
      TakeInput(clock_.Now());
    } else {
      throw std::runtime_error("The pseudo-terminal " + devicePath_ + " went away");
    }
  }
}

void PtyServer::TakeInput(Clock::TimePoint now) {
  char buffer[kReadChunk];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count < 0) {
    if (errno == EAGAIN || errno == EINTR) return;
    ThrowSystemError("read");
  }
  std::string_view bytes(buffer, static_cast<std::size_t>(count));
  while (!bytes.empty()) {
    if (requestLength_ == 0) requestStart_ = pace_ ? std::max(now, inputFreeAt_) : now;
    const std::size_t end = bytes.find('\r');
    const std::size_t taken = end == std::string_view::npos ? bytes.size() : end + 1;
    requestLength_ += taken;
    // outputFreeAt_ is when the last reply given so far has left the line (unpaced: when it
    // was handed out); a request starting earlier interleaves with it.
    const bool overlapsReply = requestStart_ < outputFreeAt_;
    const std::vector<DriveReply> replies = drive_.Receive(bytes.substr(0, taken), overlapsReply);
    bytes.remove_prefix(taken);
    if (end == std::string_view::npos) break;
    // The request has fully arrived once its last character has crossed the line.
    const Clock::TimePoint requestEnd =
        pace_ ? requestStart_ + WireTime(requestLength_) : requestStart_;
    inputFreeAt_ = requestEnd;
    requestLength_ = 0;
    for (const DriveReply& reply : replies) Schedule(reply, requestEnd);
  }
}

void PtyServer::Schedule(const DriveReply& reply, Clock::TimePoint requestEnd) {
  const Clock::TimePoint start = std::max(requestEnd + reply.delay, outputFreeAt_);
  for (std::size_t i = 0; i < reply.bytes.size(); ++i) {
    outgoing_.push_back({pace_ ? start + WireTime(i + 1) : start, reply.bytes[i]});
  }
  outputFreeAt_ = pace_ ? start + WireTime(reply.bytes.size()) : start;
}

void PtyServer::SendDue(Clock::TimePoint now) {
  std::string due;
  while (!outgoing_.empty() && outgoing_.front().due <= now) {
    due += outgoing_.front().character;
    outgoing_.pop_front();
  }
  if (due.empty()) return;
  if (write(master_, due.data(), due.size()) < 0 && errno != EAGAIN) ThrowSystemError("write");
}

}  // namespace qalt
