// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/drive_link.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "protocol/frame.h"
#include "protocol/wire_timing.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Clears ReadInProgress however the read ends.
class ReadInProgressScope {
 public:
  explicit ReadInProgressScope(SharedState& state) : state_(state) { state_.ReadInProgress = 1; }
  ~ReadInProgressScope() { state_.ReadInProgress = 0; }
  ReadInProgressScope(const ReadInProgressScope&) = delete;
  ReadInProgressScope& operator=(const ReadInProgressScope&) = delete;

 private:
  SharedState& state_;
};

// The value text of the answer to `request` among the characters `received`: the first frame that
// starts with the request's colon, letter and number field and is whole. A late answer to an
// earlier request, or the tail of one whose start was cleared away, is passed over: taken by
// position, it would give this parameter another's value, or a value cut out across two frames.
std::optional<std::string> AnswerValueText(std::string_view request, std::string_view received) {
  const std::string_view header = request.substr(0, kHeaderLength);
  for (std::size_t at = received.find(header); at != std::string_view::npos;
       at = received.find(header, at + 1)) {
    if (received.size() - at >= kReplyLength) return ReplyValueText(received.substr(at));
  }
  return std::nullopt;
}

// How many characters of the answer to `request` the end of `received` already holds: the start
// of a frame whose characters so far agree with the answer's header.
std::size_t AnswerBegun(std::string_view request, std::string_view received) {
  const std::size_t start = received.rfind(':');
  if (start == std::string_view::npos) return 0;
  const std::string_view begun = received.substr(start);
  if (begun.size() >= kReplyLength) return 0;
  const std::size_t compared = std::min(begun.size(), kHeaderLength);
  return begun.substr(0, compared) == request.substr(0, compared) ? begun.size() : 0;
}

// How many whole answers to `request` `received` holds.
int WholeAnswers(std::string_view request, std::string_view received) {
  const std::string_view header = request.substr(0, kHeaderLength);
  int answers = 0;
  for (std::size_t at = received.find(header); at != std::string_view::npos;
       at = received.find(header, at + kReplyLength)) {
    if (received.size() - at < kReplyLength) break;
    ++answers;
  }
  return answers;
}

CoreMessage Subject(char letter, std::uint16_t number) {
  if (letter == kMonitorLetter) {
    return FormatMessage(QALT_TRANSLATABLE("CoreText", "monitor item %1"),
                         {std::to_string(number)});
  }
  return ParameterName(number);
}

}  // namespace

DriveLink::DriveLink(TMSComm& comm, SharedState& state, Delay& delay, Clock& clock,
                     LinkTimeouts timeouts)
    : comm_(comm), state_(state), delay_(delay), clock_(clock), timeouts_(timeouts) {}

std::string DriveLink::AwaitReply(Clock::TimePoint deadline, std::size_t wanted, OnStop onStop) {
  bool sleptForTheRest = false;
  for (;;) {
    const auto buffered = static_cast<std::size_t>(comm_.InBufferCount());
    if (buffered >= wanted) break;
    const Clock::TimePoint now = clock_.Now();
    if (now >= deadline) break;
    if (onStop == OnStop::Cancel) ThrowIfStopped();
    if (buffered == 0 || sleptForTheRest) {
      // The port waits in whole milliseconds. Rounded up, a wait that starts between two of
      // them (after the sleep below) would end past the deadline and push every later request
      // of the read along with it; so the whole milliseconds go to the port and what is left
      // under one is slept to the deadline itself.
      const auto whole = std::chrono::floor<std::chrono::milliseconds>(deadline - now);
      if (whole.count() > 0) {
        // In pieces when a stop may come: a long reply timeout would hold it up.
        comm_.WaitForInput(stop_ ? std::min(whole, kStopLookPeriod) : whole);
      } else {
        clock_.SleepUntil(deadline);
      }
    } else {
      // The rest of a reply under way cannot come sooner than the line carries it: one sleep
      // for all of it but its last character, instead of a wake-up for every character, which
      // many links at once would feel. What is still missing then is waited for as it comes.
      clock_.SleepUntil(
          std::min(deadline, now + WireTime(wanted - buffered - 1, comm_.Settings())));
      sleptForTheRest = true;
    }
  }
  return comm_.Input();
}

void DriveLink::AwaitAnswers(const std::string& request, std::string received, int sends,
                             Clock::TimePoint deadline) {
  while (WholeAnswers(request, received) < sends && clock_.Now() < deadline) {
    received += AwaitReply(deadline, kReplyLength - AnswerBegun(request, received));
  }
}

void DriveLink::ThrowIfStopped() const {
  if (stop_ && stop_->load()) throw ExchangeCancelled();
}

std::string DriveLink::ReadParameter(std::uint16_t number) {
  return Read(state_.InParameterMode() ? kParameterLetter : kMonitorLetter, number);
}

std::string DriveLink::Read(char letter, std::uint16_t number) {
  ThrowIfStopped();
  ReadInProgressScope reading(state_);
  comm_.SetInBufferCount(0);
  const std::string request = ReadFrame(letter, number);
  for (int attempt = 0; attempt <= timeouts_.readResends; ++attempt) {
    comm_.SetOutput(request);
    const Clock::TimePoint deadline = clock_.Now() + timeouts_.reply;
    // Characters that answer something else are let in and passed over until the answer to this
    // request is whole; a reply cut short counts as no answer, and the request goes out again.
    std::string received;
    do {
      received += AwaitReply(deadline, kReplyLength - AnswerBegun(request, received));
      if (std::optional<std::string> valueText = AnswerValueText(request, received)) {
        // What answered a resent request may be the late answer to an earlier send, with the
        // resend's own answer still to come: the next request waits until it is in or its bound
        // passed, so that it never goes out while a reply is on the line.
        if (attempt > 0) AwaitAnswers(request, std::move(received), attempt + 1, deadline);
        if (observer_ && letter == kParameterLetter) observer_->ParameterRead(number, *valueText);
        return *valueText;
      }
    } while (clock_.Now() < deadline);
  }
  throw DriveNotRespondingError(FormatMessage(
      QALT_TRANSLATABLE("CoreText", "Drive not responding: no reply to the read of %1"),
      {Subject(letter, number)}));
}

WriteResult DriveLink::WriteParameter(const ConfirmedWrite& write) {
  ThrowIfStopped();
  const std::uint16_t number = write.Number();
  if (write.DecidedIn() != connection_) {
    throw StaleConnectionError(FormatMessage(
        QALT_TRANSLATABLE("CoreText",
                          "Nothing was written to %1: the value was chosen while another "
                          "connection to a drive was open, and the drive answering now may be "
                          "another one."),
        {ParameterName(number)}));
  }
  WriteResult result;
  if (const std::optional<std::string>& seen = write.Seen()) {
    // Whatever the mode: it is the parameter that is about to be written.
    result.driveText = Read(kParameterLetter, number);
    // A reply that is not a value (a garbled one) matches nothing, not even the same garble.
    if (!IsValueText(*seen) || !IsValueText(result.driveText) ||
        !SameValueText(result.driveText, *seen)) {
      result.outcome = WriteOutcome::DriveHoldsOther;
      return result;
    }
  }
  result.outcome =
      SendWrite(number, write.ValueText()) ? WriteOutcome::Written : WriteOutcome::Refused;
  return result;
}

bool DriveLink::SendWrite(std::uint16_t number, const std::string& valueText) {
  comm_.SetInBufferCount(0);
  if (valueText == kMissingValue) return true;
  const std::string request = WriteFrame(number, valueText);
  const Clock::TimePoint deadline = clock_.Now() + timeouts_.reply;
  comm_.SetOutput(request);
  delay_(10);
  const std::string reply = AwaitReply(deadline, kReplyLength, OnStop::WaitOn);
  const bool accepted = WriteConfirmed(request, reply);
  if (observer_) observer_->ParameterWritten(number, valueText, accepted);
  return accepted;
}

}  // namespace qalt
