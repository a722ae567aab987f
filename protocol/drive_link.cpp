// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/drive_link.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "protocol/frame.h"
#include "protocol/peer_overrun.h"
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

// How many characters of the answer to `request` the end of `received` already holds: the start
// of a frame, not yet ended, whose characters so far agree with the answer's header.
std::size_t AnswerBegun(std::string_view request, std::string_view received) {
  const std::size_t start = received.rfind(':');
  if (start == std::string_view::npos) return 0;
  const std::string_view begun = received.substr(start);
  if (begun.size() >= kReplyLength || begun.find('\r') != std::string_view::npos) return 0;
  const std::size_t compared = std::min(begun.size(), kHeaderLength);
  return begun.substr(0, compared) == request.substr(0, compared) ? begun.size() : 0;
}

// What the whole frames a read took in say about its request. A late answer to an earlier
// request, or the tail of one whose start was cleared away, answers another request: taken by
// position, it would give this parameter another's value, or a value cut out across two frames.
struct ReadAnswers {
  // Frames that answer the request, readable or not.
  int answers = 0;
  // The value text of the first readable one.
  std::optional<std::string> value;
  // What the last unreadable one held.
  std::optional<std::string> unreadable;
  // Frames that answer something else.
  std::size_t others = 0;
};

ReadAnswers AnswersTo(std::string_view request, std::string_view received) {
  ReadAnswers found;
  for (const std::string_view frame : WholeFrames(received)) {
    if (!AnswersRequest(request, frame)) {
      ++found.others;
      continue;
    }
    ++found.answers;
    if (!CarriesReadValue(frame)) {
      found.unreadable = FrameValueText(frame);
    } else if (!found.value) {
      found.value = FrameValueText(frame);
    }
  }
  return found;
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

std::string DriveLink::AwaitReply(Clock::TimePoint deadline, std::size_t wanted, OnStop onStop,
                                  Clock::TimePoint deadlineOnStop) {
  bool sleptForTheRest = false;
  for (;;) {
    const auto buffered = static_cast<std::size_t>(comm_.InBufferCount());
    if (buffered >= wanted) break;
    if (onStop == OnStop::Cancel) ThrowIfStopped();
    if (Stopped()) deadline = std::min(deadline, deadlineOnStop);
    const Clock::TimePoint now = clock_.Now();
    if (now >= deadline) break;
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

void DriveLink::DropLateReplies() {
  if (!lateRepliesDue_) return;
  // Each of a read's requests may still be answered, and a write's echo: as many replies as
  // that can take, at most. The line is taken as clear once it has been quiet for a reply's
  // timeout.
  const Clock::TimePoint giveUp = clock_.Now() + (timeouts_.readResends + 2) * timeouts_.reply;
  comm_.SetInBufferCount(0);
  Clock::TimePoint quietUntil = std::min(giveUp, clock_.Now() + timeouts_.reply);
  for (Clock::TimePoint now = clock_.Now(); now < quietUntil; now = clock_.Now()) {
    // In pieces: a long reply timeout must not hold up a stop.
    ThrowIfStopped();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(quietUntil - now);
    if (comm_.WaitForInput(std::min(left, kStopLookPeriod))) {
      comm_.SetInBufferCount(0);
      quietUntil = std::min(giveUp, clock_.Now() + timeouts_.reply);
    }
  }
  comm_.SetInBufferCount(0);
  lateRepliesDue_ = false;
}

void DriveLink::ThrowIfOverrun(const std::string& received) {
  // No serial line brings more than its receive buffer held and what it carries while the
  // exchange waits: past that, the far end is no drive's line, and whatever it sends would
  // only pile up.
  const std::size_t most =
      comm_.Settings().receiveBufferSize + CharactersIn(timeouts_.AnswerWait(), comm_.Settings());
  if (received.size() <= most) return;
  const std::string port = comm_.PortName();
  comm_.SetPortOpen(false);
  throw PeerOverrunError(FormatMessage(
      QALT_TRANSLATABLE("CoreText", "Serial port %1 lost: %2"),
      {port, FormatMessage(QALT_TRANSLATABLE("CoreText",
                                             "it sent more than %1 characters while one request "
                                             "waited for its answer, more than a serial line "
                                             "carries: %2"),
                           {std::to_string(most), ShownBytes(received)})}));
}

bool DriveLink::Stopped() const {
  return stop_ && stop_->load();
}

void DriveLink::ThrowIfStopped() const {
  if (Stopped()) throw ExchangeCancelled();
}

std::string DriveLink::ReadParameter(std::uint16_t number) {
  return Read(kParameterLetter, number);
}

std::string DriveLink::ReadMonitorItem(std::uint16_t number) {
  return Read(kMonitorLetter, number);
}

std::string DriveLink::Read(char letter, std::uint16_t number) {
  ThrowIfStopped();
  ReadInProgressScope reading(state_);
  DropLateReplies();
  comm_.SetInBufferCount(0);
  const std::string request = ReadFrame(letter, number);
  // Everything the read takes in, over all its requests: the answer to one may come after it
  // went out again, whole or as the rest of a frame begun before.
  std::string received;
  ReadAnswers found;
  int sends = 0;
  for (int attempt = 0; attempt <= timeouts_.readResends; ++attempt) {
    comm_.SetOutput(request);
    sends = attempt + 1;
    const Clock::TimePoint deadline = clock_.Now() + timeouts_.reply;
    // Characters that answer something else are let in and passed over. The read waits until
    // every request sent has its answer or the bound passed, so that no request goes out while
    // a reply is on the line: a value found is then taken, and when every answer so far was
    // unreadable the request goes out again at once.
    do {
      received += AwaitReply(deadline, kReplyLength - AnswerBegun(request, received));
      ThrowIfOverrun(received);
      found = AnswersTo(request, received);
    } while (found.answers < sends && clock_.Now() < deadline);
    if (found.value) break;
  }
  const std::optional<std::string>& taken = found.value ? found.value : found.unreadable;
  passedOver_ += found.others + static_cast<std::size_t>(found.answers) - (taken ? 1 : 0);
  // Requests still unanswered when the read ends may be answered yet.
  if (found.answers < sends) lateRepliesDue_ = true;
  if (!taken) {
    throw DriveNotRespondingError(FormatMessage(
        QALT_TRANSLATABLE("CoreText", "Drive not responding: no reply to the read of %1"),
        {Subject(letter, number)}));
  }
  if (observer_ && letter == kParameterLetter) observer_->ParameterRead(number, *taken);
  return *taken;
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
  if (valueText == kMissingValue) {
    comm_.SetInBufferCount(0);
    return true;
  }
  DropLateReplies();
  comm_.SetInBufferCount(0);
  const std::string request = WriteFrame(number, valueText);
  const Clock::TimePoint deadline = clock_.Now() + timeouts_.AnswerWait();
  comm_.SetOutput(request);
  const Clock::TimePoint sent = clock_.Now();
  delay_(10);
  // Only the echo of this number and value confirms the write. The late answer to the read
  // before it, or the late echo of an earlier write, may come first, and a far drive's echo
  // after a read would have sent its request again.
  std::string received;
  bool accepted = false;
  std::size_t frames = 0;
  do {
    // Stopped, a write that went out still waits for its echo, but no longer than a reply's
    // timeout: the drive may have taken it, and the journal must say so.
    received += AwaitReply(deadline, kReplyLength - AnswerBegun(request, received), OnStop::WaitOn,
                           sent + timeouts_.reply);
    ThrowIfOverrun(received);
    const std::vector<std::string_view> whole = WholeFrames(received);
    frames = whole.size();
    accepted = std::any_of(whole.begin(), whole.end(),
                           [&](std::string_view frame) { return EchoesWrite(request, frame); });
  } while (!accepted &&
           clock_.Now() < (Stopped() ? std::min(deadline, sent + timeouts_.reply) : deadline));
  passedOver_ += frames - (accepted ? 1 : 0);
  // An echo that did not come in time may still be on its way.
  if (!accepted) lateRepliesDue_ = true;
  if (observer_) observer_->ParameterWritten(number, valueText, accepted);
  return accepted;
}

}  // namespace qalt
