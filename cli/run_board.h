// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "cli/exit_codes.h"

namespace qalt::cli {

enum class OutputStream { kOut, kErr };

// A line a port's command printed.
struct PortLine {
  std::size_t port;  // its index in the run
  OutputStream stream;
  std::string text;
};

// Where one port's command stands.
struct PortStatus {
  std::string port;
  std::string model;    // Pn000 as the drive sent it; empty until read
  std::string caption;  // what it is doing; empty while it connects
  int position = -1;    // 0 to 100; -1 for what shows no progress
  bool done = false;
  // Once done: how it ended ("ok", "refused at Pn305", ...), its exit code and its time.
  std::string result;
  ExitCode code = kExitSuccess;
  double seconds = 0;
  std::vector<std::string> output;    // its lines on standard output
  std::vector<std::string> messages;  // its lines on standard error
};

// What the commands of a run on several ports, each on its own thread, tell the thread that shows
// them. Every call is safe from any thread.
class RunBoard {
 public:
  explicit RunBoard(const std::vector<std::string>& ports);

  std::string Port(std::size_t port) const;
  void AddLine(std::size_t port, OutputStream stream, const std::string& text);
  void SetModel(std::size_t port, const std::string& model);
  void SetProgress(std::size_t port, const std::string& caption, int position);
  int Position(std::size_t port) const;
  void Finish(std::size_t port, const std::string& result, ExitCode code, double seconds);

  // Waits until something changed or `timeout` passed, and returns the lines added since the last
  // call.
  std::vector<PortLine> WaitForChange(std::chrono::milliseconds timeout);
  bool AllDone() const;
  std::vector<PortStatus> Statuses() const;

 private:
  void Changed();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool hasChanged_ = false;
  std::vector<PortStatus> ports_;
  std::vector<PortLine> newLines_;
};

}  // namespace qalt::cli
