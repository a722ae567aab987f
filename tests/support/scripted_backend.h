// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "protocol/serial_backend.h"

namespace qalt::test {

// A port whose far end follows a script: each write is answered by the next queued reply after
// its latency on the (manual) clock. Records every byte written, so a test sees the wire.
class ScriptedBackend final : public SerialBackend {
 public:
  struct Chunk {
    std::string bytes;
    Clock::Duration after{0};  // counted from the write
  };
  using Reply = std::vector<Chunk>;  // no chunks: the far end stays silent

  explicit ScriptedBackend(Clock& clock) : clock_(clock) {}

  void QueueReply(std::string bytes, Clock::Duration after = std::chrono::milliseconds(21)) {
    if (bytes.empty()) {
      script_.push_back({});
    } else {
      script_.push_back({{std::move(bytes), after}});
    }
  }
  void QueueReplyInPieces(Reply pieces) { script_.push_back(std::move(pieces)); }
  // Characters that are already waiting when the next exchange starts.
  void InjectReceived(const std::string& bytes) { received_ += bytes; }
  void FailOpen(std::string reason) { openFailure_ = std::move(reason); }

  const std::vector<std::string>& Writes() const { return writes_; }

  // Runs inside every write, with the bytes written: lets a test look at the program's state
  // while an exchange is under way.
  std::function<void(const std::string&)> onWrite;

  void Open(const LineSettings&) override {
    if (!openFailure_.empty()) throw SerialPortError(openFailure_);
    open_ = true;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }

  void Write(std::string_view bytes) override {
    writes_.emplace_back(bytes);
    if (onWrite) onWrite(writes_.back());
    if (script_.empty()) return;
    for (Chunk& chunk : script_.front()) {
      pending_.push_back({std::move(chunk.bytes), clock_.Now() + chunk.after});
    }
    script_.pop_front();
  }
  std::size_t BytesAvailable() override {
    DeliverDue();
    return received_.size();
  }
  std::string ReadAll() override {
    DeliverDue();
    return std::exchange(received_, {});
  }
  void DiscardInput() override {
    DeliverDue();
    received_.clear();
  }
  bool WaitForReadyRead(std::chrono::milliseconds timeout) override {
    const Clock::TimePoint limit = clock_.Now() + timeout;
    if (!pending_.empty() && pending_.front().due <= limit) {
      clock_.SleepUntil(pending_.front().due);
      DeliverDue();
      return true;
    }
    clock_.SleepUntil(limit);
    return false;
  }

 private:
  struct Pending {
    std::string bytes;
    Clock::TimePoint due;
  };
  void DeliverDue() {
    while (!pending_.empty() && pending_.front().due <= clock_.Now()) {
      received_ += pending_.front().bytes;
      pending_.pop_front();
    }
  }

  Clock& clock_;
  bool open_ = false;
  std::string openFailure_;
  std::deque<Reply> script_;
  std::deque<Pending> pending_;
  std::string received_;
  std::vector<std::string> writes_;
};

}  // namespace qalt::test
