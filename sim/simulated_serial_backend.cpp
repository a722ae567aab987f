// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulated_serial_backend.h"

#include <algorithm>
#include <utility>

#include "core/translatable.h"
#include "protocol/wire_timing.h"

namespace qalt {
namespace {

// The demo drive's cable pulled: the window says so in its own language.
constexpr const char* kPortLost = QALT_TRANSLATABLE("CoreText", "Serial port lost");

}  // namespace

SimulatedSerialBackend::SimulatedSerialBackend(DriveSimulator& drive, Clock& clock,
                                               bool paceAtWireRate)
    : drive_(drive), clock_(clock), pace_(paceAtWireRate) {}

void SimulatedSerialBackend::Open(const LineSettings& settings) {
  if (lost_) throw SerialPortError(kPortLost);
  if (open_) throw SerialPortError("Serial port already open");
  settings_ = settings;
  open_ = true;
}

void SimulatedSerialBackend::Close() {
  open_ = false;
  arriving_.clear();
  received_.clear();
}

void SimulatedSerialBackend::Write(std::string_view bytes) {
  ThrowUnlessOpen();
  const Clock::TimePoint now = clock_.Now();
  // Each request is answered once its own '\r' is in, not when the whole write has left.
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\r');
    const std::size_t taken = end == std::string_view::npos ? bytes.size() : end + 1;
    const Clock::TimePoint requestStart = pace_ ? std::max(now, transmitFreeAt_) : now;
    const Clock::TimePoint requestEnd =
        pace_ ? requestStart + WireTime(taken, settings_) : requestStart;
    if (pace_) transmitFreeAt_ = requestEnd;
    // receiveFreeAt_ is when the last reply given so far has left the line (unpaced: when it
    // is handed out); a request starting earlier interleaves with it.
    const bool overlapsReply = requestStart < receiveFreeAt_;
    for (const DriveReply& reply : drive_.Receive(bytes.substr(0, taken), overlapsReply)) {
      Schedule(reply, requestEnd);
    }
    bytes.remove_prefix(taken);
  }
}

void SimulatedSerialBackend::Schedule(const DriveReply& reply, Clock::TimePoint requestEnd) {
  // A reply never overtakes the one before it on the line.
  const Clock::TimePoint start = std::max(requestEnd + reply.delay, receiveFreeAt_);
  for (std::size_t i = 0; i < reply.bytes.size(); ++i) {
    const Clock::TimePoint due = pace_ ? start + WireTime(i + 1, settings_) : start;
    arriving_.push_back({due, reply.bytes[i]});
  }
  receiveFreeAt_ = pace_ ? start + WireTime(reply.bytes.size(), settings_) : start;
}

std::size_t SimulatedSerialBackend::BytesAvailable() {
  if (open_) DeliverDue(clock_.Now());
  return received_.size();
}

std::string SimulatedSerialBackend::ReadAll() {
  if (open_) DeliverDue(clock_.Now());
  return std::exchange(received_, std::string());
}

void SimulatedSerialBackend::DiscardInput() {
  if (open_) DeliverDue(clock_.Now());
  received_.clear();
}

bool SimulatedSerialBackend::WaitForReadyRead(std::chrono::milliseconds timeout) {
  ThrowUnlessOpen();
  const Clock::TimePoint now = clock_.Now();
  if (DeliverDue(now) > 0) return true;
  const Clock::TimePoint deadline = now + timeout;
  if (!arriving_.empty() && arriving_.front().due <= deadline) {
    clock_.SleepUntil(arriving_.front().due);
    DeliverDue(std::max(clock_.Now(), arriving_.front().due));
    return true;
  }
  clock_.SleepUntil(deadline);
  return false;
}

void SimulatedSerialBackend::Disconnect() {
  lost_ = true;
  Close();
}

void SimulatedSerialBackend::ThrowUnlessOpen() const {
  if (lost_) throw SerialPortError(kPortLost);
  if (!open_) throw SerialPortError("Serial port not open");
}

std::size_t SimulatedSerialBackend::DeliverDue(Clock::TimePoint now) {
  std::size_t arrived = 0;
  while (!arriving_.empty() && arriving_.front().due <= now) {
    // A full receive buffer loses what comes on top, as a real port's driver does.
    if (received_.size() < settings_.receiveBufferSize) received_ += arriving_.front().character;
    arriving_.pop_front();
    ++arrived;
  }
  return arrived;
}

}  // namespace qalt
