// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/drive_simulator.h"

#include <cctype>
#include <stdexcept>
#include <utility>

#include "parameter_files/parameter_file_reader.h"
#include "sim/default_values.h"
#include "sim/monitor_signals.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Four characters that no hex reader takes.
constexpr std::string_view kGarbageText = "#?Z!";
// What is left of a truncated reply: the colon, the letter and the number field.
constexpr std::size_t kTruncatedLength = 5;

// The cast to unsigned char matters: std::toupper is undefined for a negative value other than
// EOF, which a plain char above 0x7F can be.
std::string UpperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Testing n first makes 0 mean off and keeps the modulo from dividing by zero. With n = 3 it holds
// for counts 3, 6, 9.
bool IsEveryNth(int n, std::size_t count) {
  return n > 0 && count % static_cast<std::size_t>(n) == 0;
}

}  // namespace

DriveSimulator::DriveSimulator(Clock& clock, std::string modelText)
    : clock_(clock), start_(clock.Now()) {
  // Only numbers with a slot get a key, so a number absent from the map has no slot; Lacks and
  // ValueText rely on this.
  for (std::uint16_t number = 0; number < 1000; ++number) {
    if (HasSlot(number)) values_[number] = DefaultValueText(number);
  }
  // Comes after the loop, which would otherwise put the default model text back.
  values_[kModelParameter] = std::move(modelText);
}

std::vector<DriveReply> DriveSimulator::Receive(std::string_view bytes, bool overlapsReply) {
  std::vector<DriveReply> replies;
  for (const std::string& frame : framer_.Feed(bytes)) {
    // The framer strips the '\r', so it is put back for the log. The reply starts empty and stays
    // so for a frame that does not parse.
    ReceivedFrame received{clock_.Now() - start_, frame + '\r', std::nullopt, overlapsReply};
    if (const std::optional<DriveRequest> request = ParseDriveRequest(frame)) {
      // Answer runs before the faults are applied, so a write is stored and counted even when its
      // reply is then lost.
      received.reply = WithFaults(Answer(*request), *request);
      // WithFaults has just advanced repliesDue_, so it is now this reply's own number, counted
      // from 1.
      if (received.reply) replies.push_back({*received.reply, LatencyOfReply(repliesDue_)});
    }
    Record(std::move(received));
  }
  return replies;
}

void DriveSimulator::Record(ReceivedFrame received) {
  if (received.overlapsReply) ++overlappingRequests_;
  // The observer runs before the frame is moved into the log, which would leave it empty.
  if (frameObserver_) frameObserver_(received);
  if (receivedFrames_.size() == kKeptFrames) receivedFrames_.pop_front();
  receivedFrames_.push_back(std::move(received));
}

std::string DriveSimulator::Answer(const DriveRequest& request) {
  std::string value;
  if (request.IsRead()) {
    ++readRequests_;
    value = CurrentText(request);
  } else {
    ++writeRequests_;
    value = request.letter == 'P' ? AnswerParameterWrite(request.number, request.value)
                                  : CurrentText(request);  // monitor items cannot be written
  }
  return ":" + std::string(1, request.letter) + request.numberField + value + "\r";
}

std::string DriveSimulator::AnswerParameterWrite(std::uint16_t number, const std::string& value) {
  // Must come before the lookup: at() throws for a number without a slot.
  if (Lacks(number)) return std::string(kMissingValue);
  std::string& stored = values_.at(number);
  if (!IsValueText(value) || faults_.refuseWrites.count(number) != 0) return stored;
  // A write of "0bb8" stores "0BB8" but is echoed as "0bb8"; a later read gives the upper-case
  // form.
  stored = UpperCase(value);
  ++acceptedWrites_;
  return value;  // the echo carries the request's own characters
}

std::string DriveSimulator::CurrentText(const DriveRequest& request) const {
  if (request.letter == 'U') {
    const auto word = MonitorWord(request.number, clock_.Now() - start_);
    return word ? ValueTextFromNumber(*word) : std::string(kMissingValue);
  }
  return Lacks(request.number) ? std::string(kMissingValue) : values_.at(request.number);
}

bool DriveSimulator::Lacks(std::uint16_t parameter) const {
  const auto stored = values_.find(parameter);
  return stored == values_.end() || stored->second == kMissingValue ||
         faults_.missing.count(parameter) != 0;
}

// The first fault that matches wins: with dropEveryNth 2 and truncateEveryNth 4, the fourth reply
// is dropped, not cut.
std::optional<std::string> DriveSimulator::WithFaults(std::string reply,
                                                      const DriveRequest& request) {
  const bool answersRead = request.IsRead();
  if (faults_.silent) return std::nullopt;
  // Lost replies count too, but those withheld by `silent` do not. With silentForFirst 2 and
  // silentAfter 5, only replies 3 to 5 can leave.
  const std::size_t count = ++repliesDue_;
  if (count <= static_cast<std::size_t>(faults_.silentForFirst)) return std::nullopt;
  if (faults_.silentAfter > 0 && count > static_cast<std::size_t>(faults_.silentAfter)) {
    return std::nullopt;
  }
  if (IsEveryNth(faults_.dropEveryNth, count)) return std::nullopt;
  // ":P9040BB8\r" leaves as ":P904".
  if (IsEveryNth(faults_.truncateEveryNth, count)) return reply.substr(0, kTruncatedLength);
  const bool garbledItem =
      request.letter == 'U' && faults_.garbledMonitorItems.count(request.number) != 0;
  if (answersRead && (garbledItem || IsEveryNth(faults_.garbageEveryNth, count))) {
    // Only the value is overwritten and the '\r' stays, so ":P9040BB8\r" becomes ":P904#?Z!\r", a
    // complete frame with an unreadable value.
    reply.replace(kTruncatedLength, kGarbageText.size(), kGarbageText);
  }
  return reply;
}

std::chrono::microseconds DriveSimulator::LatencyOfReply(std::size_t count) const {
  // With latencyForFirst at 0 every reply waits; at 2, replies 1 and 2 wait and the third starts
  // at once.
  const bool late =
      faults_.latencyForFirst == 0 || count <= static_cast<std::size_t>(faults_.latencyForFirst);
  return late ? std::chrono::microseconds(faults_.extraLatency) : std::chrono::microseconds(0);
}

std::string DriveSimulator::ValueText(std::uint16_t number) const {
  const auto stored = values_.find(number);
  return stored == values_.end() ? std::string(kMissingValue) : stored->second;
}

void DriveSimulator::SetValueText(std::uint16_t number, std::string text) {
  // Without this check operator[] would add a key for a slotless number, and Lacks would take it
  // for a real parameter.
  if (!HasSlot(number)) {
    throw std::out_of_range("The drive has no parameter " + ParameterName(number));
  }
  values_[number] = std::move(text);
}

void DriveSimulator::LoadValueFile(const std::filesystem::path& path) {
  // The whole file is read before the first pass of the loop, so a throwing reader leaves the
  // stored values untouched.
  for (CheckedRecord& record : ReadParameterFile(path, SlotRule::RefuseSlotless)) {
    std::string& stored = values_[record.number];
    // The missing marker keeps its case because Lacks compares it exactly; as "NONE" it would pass
    // for a stored value.
    stored = record.valueText == kMissingValue ? std::move(record.valueText)
                                               : UpperCase(std::move(record.valueText));
  }
}

}  // namespace qalt
