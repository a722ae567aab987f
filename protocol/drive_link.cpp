#include "protocol/drive_link.h"

#include <algorithm>

#include "protocol/frame.h"
#include "protocol/wire_timing.h"
#include "values/parameter_number.h"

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

std::string Subject(char letter, std::uint16_t number) {
  if (letter == kMonitorLetter) return "monitor item " + std::to_string(number);
  return ParameterName(number);
}

}  // namespace

DriveLink::DriveLink(TMSComm& comm, SharedState& state, Delay& delay, Clock& clock,
                     LinkTimeouts timeouts)
    : comm_(comm), state_(state), delay_(delay), clock_(clock), timeouts_(timeouts) {}

std::string DriveLink::AwaitReply(Clock::TimePoint deadline) {
  bool sleptForTheRest = false;
  for (;;) {
    const auto buffered = static_cast<std::size_t>(comm_.InBufferCount());
    if (buffered >= kReplyLength) break;
    const Clock::TimePoint now = clock_.Now();
    if (now >= deadline) break;
    if (buffered == 0 || sleptForTheRest) {
      // The port waits in whole milliseconds. Rounded up, a wait that starts between two of
      // them (after the sleep below) would end past the deadline and push every later request
      // of the read along with it; so the whole milliseconds go to the port and what is left
      // under one is slept to the deadline itself.
      const auto whole = std::chrono::floor<std::chrono::milliseconds>(deadline - now);
      if (whole.count() > 0) {
        comm_.WaitForInput(whole);
      } else {
        clock_.SleepUntil(deadline);
      }
    } else {
      // The rest of a reply under way cannot come sooner than the line carries it: one sleep
      // for all of it but its last character, instead of a wake-up for every character, which
      // many links at once would feel. What is still missing then is waited for as it comes.
      clock_.SleepUntil(
          std::min(deadline, now + WireTime(kReplyLength - buffered - 1, comm_.Settings())));
      sleptForTheRest = true;
    }
  }
  return comm_.Input();
}

void DriveLink::ThrowIfStopped() const {
  if (stop_ && stop_->load()) throw ExchangeCancelled();
}

std::string DriveLink::ReadParameter(std::uint16_t number) {
  ThrowIfStopped();
  ReadInProgressScope reading(state_);
  comm_.SetInBufferCount(0);
  const char letter = state_.InParameterMode() ? kParameterLetter : kMonitorLetter;
  const std::string request = ReadFrame(letter, number);
  for (int attempt = 0; attempt <= timeouts_.readResends; ++attempt) {
    comm_.SetOutput(request);
    const std::string reply = AwaitReply(clock_.Now() + timeouts_.reply);
    // A reply cut short counts as no answer; the request goes out again.
    if (reply.size() >= kReplyLength) {
      std::string valueText = ReplyValueText(reply);
      if (observer_ && letter == kParameterLetter) observer_->ParameterRead(number, valueText);
      return valueText;
    }
  }
  throw DriveNotRespondingError("Drive not responding: no reply to the read of " +
                                Subject(letter, number));
}

std::uint8_t DriveLink::WriteParameter(std::uint16_t number, const std::string& valueText) {
  ThrowIfStopped();
  if (writesDecidedIn_ != connection_) {
    throw StaleConnectionError("Nothing was written to " + ParameterName(number) +
                               ": the value was chosen while another connection to a drive was "
                               "open, and the drive answering now may be another one.");
  }
  comm_.SetInBufferCount(0);
  if (valueText == kMissingValue) return 0;
  const std::string request = WriteFrame(number, valueText);
  const Clock::TimePoint deadline = clock_.Now() + timeouts_.reply;
  comm_.SetOutput(request);
  delay_(10);
  const std::string reply = AwaitReply(deadline);
  const bool accepted = WriteConfirmed(request, reply);
  if (observer_) observer_->ParameterWritten(number, valueText, accepted);
  return accepted ? 0 : 1;
}

}  // namespace qalt
