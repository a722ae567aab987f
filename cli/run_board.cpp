// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_board.h"

#include <algorithm>

namespace qalt::cli {

// Collects what the commands on several ports report and hands it to the thread that shows them.
// Writers change a port's entry under the mutex and then call Changed(), which wakes
// WaitForChange(). A port is known by its index in the list given here, which stays fixed and is
// not range checked. Printed lines are kept twice: with their port for the end of the run, and in
// a queue for live display.
RunBoard::RunBoard(const std::vector<std::string>& ports) {
  for (const std::string& port : ports) {
    PortStatus status;
    status.port = port;
    ports_.push_back(std::move(status));
  }
}

// Callers hold mutex_ already; locking it again here would deadlock.
void RunBoard::Changed() {
  hasChanged_ = true;
  changed_.notify_all();
}

std::string RunBoard::Port(std::size_t port) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ports_[port].port;
}

void RunBoard::AddLine(std::size_t port, OutputStream stream, const std::string& text) {
  const std::lock_guard<std::mutex> lock(mutex_);
  auto& lines = stream == OutputStream::kOut ? ports_[port].output : ports_[port].messages;
  lines.push_back(text);
  newLines_.push_back({port, stream, text});
  Changed();
}

void RunBoard::SetModel(std::size_t port, const std::string& model) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ports_[port].model = model;
  Changed();
}

void RunBoard::SetProgress(std::size_t port, const std::string& caption, int position) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ports_[port].caption = caption;
  ports_[port].position = position;
  Changed();
}

int RunBoard::Position(std::size_t port) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ports_[port].position;
}

void RunBoard::Finish(std::size_t port, const std::string& result, ExitCode code, double seconds) {
  const std::lock_guard<std::mutex> lock(mutex_);
  PortStatus& status = ports_[port];
  status.done = true;
  status.result = result;
  status.code = code;
  status.seconds = seconds;
  Changed();
}

std::vector<PortLine> RunBoard::WaitForChange(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Waiting on the flag lets a change made before this call return at once, and ignores spurious
  // wake-ups.
  changed_.wait_for(lock, timeout, [this] { return hasChanged_; });
  hasChanged_ = false;
  std::vector<PortLine> lines;
  // Empties the queue under the lock, so each line is handed out once. The result is empty after a
  // timeout or a mere progress change.
  lines.swap(newLines_);
  return lines;
}

bool RunBoard::AllDone() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::all_of(ports_.begin(), ports_.end(), [](const PortStatus& p) { return p.done; });
}

std::vector<PortStatus> RunBoard::Statuses() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ports_;
}

}  // namespace qalt::cli
