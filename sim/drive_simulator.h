#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/clock.h"
#include "sim/drive_request.h"
#include "sim/fault_plan.h"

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
  std::vector<DriveReply> Receive(std::string_view bytes);

  FaultPlan& Faults() { return faults_; }

  // The stored value text of a parameter, "None" for one the drive has no slot for. Faults that
  // only change replies do not show here.
  std::string ValueText(std::uint16_t number) const;
  // Stores a text as is, "None" included, for a parameter with a slot; throws
  // std::out_of_range for any other number.
  void SetValueText(std::uint16_t number, std::string text);
  // Stores every record of a parameter file. Throws, storing nothing, on a record that cannot
  // be read, names a parameter without a slot, or has a value that is neither four hex digits
  // nor "None".
  void LoadValueFile(std::string_view content);

  std::size_t ReadRequests() const { return readRequests_; }
  std::size_t WriteRequests() const { return writeRequests_; }
  std::size_t AcceptedWrites() const { return acceptedWrites_; }

 private:
  std::string Answer(const DriveRequest& request);
  std::string AnswerParameterWrite(std::uint16_t number, const std::string& value);
  std::string CurrentText(const DriveRequest& request) const;
  bool Lacks(std::uint16_t parameter) const;
  std::optional<std::string> WithFaults(std::string reply, bool answersRead);

  Clock& clock_;
  Clock::TimePoint start_;
  FaultPlan faults_;
  RequestFramer framer_;
  std::map<std::uint16_t, std::string> values_;
  std::size_t readRequests_ = 0;
  std::size_t writeRequests_ = 0;
  std::size_t acceptedWrites_ = 0;
  std::size_t repliesDue_ = 0;
};

}  // namespace qalt
