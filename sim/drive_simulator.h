// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "sim/drive_request.h"
#include "sim/fault_plan.h"
#include "sim/frame_log.h"

namespace qalt {

// One reply the drive sends: its characters, and how long after the request it waits before
// the first of them starts (0 unless the fault plan adds latency).
struct DriveReply {
  std::string bytes;
  std::chrono::microseconds delay{0};
};

// A QALT/B drive as seen from its serial line: it takes request bytes and gives the replies.
// It holds a value for every parameter slot and shows moving monitor items 0 to 22. The same
// engine serves the in-process backend, the pseudo-terminal program and the tests; the timing
// of the line is left to whoever carries the bytes.
class DriveSimulator {
 public:
  // `modelText` becomes the value text of Pn000, which tells the drive model.
  explicit DriveSimulator(Clock& clock, std::string modelText = "0071");

  // Takes bytes from the line, in any pieces; returns a reply for every request they complete.
  // `overlapsReply` tells that the request these bytes belong to started on the line before the
  // previous reply had left it: only the carrier of the bytes knows the line's timing.
  std::vector<DriveReply> Receive(std::string_view bytes, bool overlapsReply = false);

  FaultPlan& Faults() { return faults_; }

  // The stored value text of a parameter, "None" for one the drive has no slot for. Faults that
  // only change replies do not show here.
  std::string ValueText(std::uint16_t number) const;
  // Stores a text as is, "None" included, for a parameter with a slot; throws
  // std::out_of_range for any other number.
  void SetValueText(std::uint16_t number, std::string text);
  // Stores every record of a parameter file, read by the program's own reader
  // (ReadParameterFile, SlotRule::RefuseSlotless): sheet 8's records included, hex digits in
  // upper case. Throws ParameterFileError, storing nothing, on a file Open would refuse and on
  // a record of a parameter without a slot.
  void LoadValueFile(const std::filesystem::path& path);

  std::size_t ReadRequests() const { return readRequests_; }
  std::size_t WriteRequests() const { return writeRequests_; }
  std::size_t AcceptedWrites() const { return acceptedWrites_; }
  // Requests that started before the previous reply had left the line: exchanges that
  // interleaved, which a client waiting for each reply never causes.
  std::size_t OverlappingRequests() const { return overlappingRequests_; }

  // The latest frames taken in, oldest first, with what the drive did with them.
  const std::deque<ReceivedFrame>& ReceivedFrames() const { return receivedFrames_; }
  void ClearReceivedFrames() { receivedFrames_.clear(); }
  // Called with every frame as it is taken in, after its reply has been decided.
  void OnFrameReceived(std::function<void(const ReceivedFrame&)> observer) {
    frameObserver_ = std::move(observer);
  }
  // A drive served for days must not grow without bound; a test sees far fewer frames.
  static constexpr std::size_t kKeptFrames = 10000;

 private:
  std::string Answer(const DriveRequest& request);
  std::string AnswerParameterWrite(std::uint16_t number, const std::string& value);
  std::string CurrentText(const DriveRequest& request) const;
  bool Lacks(std::uint16_t parameter) const;
  std::optional<std::string> WithFaults(std::string reply, const DriveRequest& request);
  // The latency the fault plan gives the `count`th reply due.
  std::chrono::microseconds LatencyOfReply(std::size_t count) const;
  void Record(ReceivedFrame received);

  Clock& clock_;
  Clock::TimePoint start_;
  FaultPlan faults_;
  RequestFramer framer_;
  std::map<std::uint16_t, std::string> values_;
  std::size_t readRequests_ = 0;
  std::size_t writeRequests_ = 0;
  std::size_t acceptedWrites_ = 0;
  std::size_t repliesDue_ = 0;
  std::size_t overlappingRequests_ = 0;
  std::deque<ReceivedFrame> receivedFrames_;
  std::function<void(const ReceivedFrame&)> frameObserver_;
};

}  // namespace qalt
