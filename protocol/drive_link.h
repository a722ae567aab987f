// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/clock.h"
#include "core/connection_epoch.h"
#include "core/core_message.h"
#include "core/delay.h"
#include "core/shared_state.h"
#include "core/translatable.h"
#include "protocol/confirmed_write.h"
#include "protocol/link_observer.h"
#include "protocol/tmscomm.h"

namespace qalt {

// The reply timeout a user may choose for a slow link: a drive behind a device server far away
// has the network's round trip on top of the line's time.
inline constexpr std::chrono::milliseconds kShortestReplyTimeout{150};
inline constexpr std::chrono::milliseconds kLongestReplyTimeout{5000};

// How long the link waits for the drive. A 9600-baud exchange needs about 21 ms; the reply
// timeout leaves room for USB adapters that hold characters back for up to 16 ms, and for a
// network's round trip of about 100 ms.
struct LinkTimeouts {
  std::chrono::milliseconds reply{kShortestReplyTimeout};
  // How often an unanswered read request is sent again before the read gives up.
  int readResends = 2;

  // How long a read waits for an answer over all its requests; a write, which is never sent
  // twice, waits as long for its echo, so that a reply a read would still take is not a refusal.
  std::chrono::milliseconds AnswerWait() const { return reply * (1 + readResends); }
};

// A read that got no complete reply to any of its requests.
class DriveNotRespondingError : public CoreError {
 public:
  using CoreError::CoreError;
};

// An exchange that was not started because its command was asked to stop: the exchange before
// it had ended, so the line is quiet.
class ExchangeCancelled : public CoreError {
 public:
  ExchangeCancelled()
      : CoreError(FormatMessage(QALT_TRANSLATABLE("CoreText", "Stopped at the user's request"))) {}
};

// A write the user decided in another connection than the one the link talks over: the drive
// that answers now may be another one, so nothing was sent.
class StaleConnectionError : public CoreError {
 public:
  using CoreError::CoreError;
};

// Reads and writes one value at a time over the serial control: one request, one reply.
class DriveLink {
 public:
  DriveLink(TMSComm& comm, SharedState& state, Delay& delay, Clock& clock,
            LinkTimeouts timeouts = {});

  // While the flag is set, every exchange throws ExchangeCancelled before it sends anything, and a
  // read in flight as soon as it sees the flag in its wait. Set from another thread to stop a
  // command. A write sent waits on for its echo: whether the drive took it is to be known.
  void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
  const std::atomic<bool>* StopFlag() const { return stop_; }
  // Hears every parameter read and every write that went out; none when null.
  void SetObserver(LinkObserver* observer) { observer_ = observer; }

  // Every connection and reconnection begins a new epoch here, once the drive answered the probe.
  ConnectionEpoch BeginConnection() { return ++connection_; }
  ConnectionEpoch Connection() const { return connection_; }

  // The value text of parameter `number`, from the reply to its read request (kParameterLetter).
  // An answer that is not a value (characters that are no hex digits, a wrong length) is asked
  // for again like a lost one; what the last such answer held is returned only when no request
  // of the read got a readable one. Throws DriveNotRespondingError when no request of the read
  // is answered in time, and PeerOverrunError, with the port closed, when more came than the
  // line carries while the read waits. The observer hears of it.
  std::string ReadParameter(std::uint16_t number);
  // The same for monitor item `number` (kMonitorLetter): a live quantity, not a parameter, so
  // the observer does not hear of it.
  std::string ReadMonitorItem(std::uint16_t number);

  // The one way a value reaches the drive. Throws StaleConnectionError, sending nothing, when
  // the user decided the write in another connection than this one. A replay reads the
  // parameter first (ReadParameter, whatever the mode) and is sent only while the drive holds
  // the value the user saw. Written when the drive confirmed the write, or when the value is
  // "None" and nothing was sent; Refused when no echo of the parameter's number and the value
  // came within Timeouts().AnswerWait().
  WriteResult WriteParameter(const ConfirmedWrite& write);

  // Whole frames that came during an exchange and answered nothing it asked: the late answer to
  // an earlier request, another parameter's, an unreadable answer read again, anything but the
  // echo of a write.
  std::size_t PassedOverFrames() const { return passedOver_; }

  const LinkTimeouts& Timeouts() const { return timeouts_; }
  // Set before the first exchange, on the thread that will run them.
  void SetReplyTimeout(std::chrono::milliseconds reply) { timeouts_.reply = reply; }

 private:
  // What a wait does once the stop flag is set: a read gives up, a write's echo is waited for.
  enum class OnStop { Cancel, WaitOn };
  // Waits, blocking on the port, until `wanted` characters are buffered or the deadline passes,
  // then takes everything received.
  // With OnStop::WaitOn, once stopped the wait ends by `deadlineOnStop` if that is sooner.
  std::string AwaitReply(Clock::TimePoint deadline, std::size_t wanted,
                         OnStop onStop = OnStop::Cancel,
                         Clock::TimePoint deadlineOnStop = Clock::TimePoint::max());
  // After an exchange that left replies on their way (a read's unanswered requests, a write's
  // echo not in time), waits until the line is quiet and drops what came, so that a late reply
  // is never taken for the answer to the next request: a replay's read would otherwise compare
  // with a value the drive no longer holds.
  void DropLateReplies();
  // Closes the port and throws PeerOverrunError when `received`, all an exchange took in so far,
  // is more than a serial line brings while the exchange waits.
  void ThrowIfOverrun(const std::string& received);
  bool Stopped() const;
  void ThrowIfStopped() const;
  // A read with the letter given: kParameterLetter or kMonitorLetter.
  std::string Read(char letter, std::uint16_t number);
  // Sends the write request and waits for its echo: true when the drive confirmed it.
  bool SendWrite(std::uint16_t number, const std::string& valueText);

  TMSComm& comm_;
  SharedState& state_;
  Delay& delay_;
  Clock& clock_;
  LinkTimeouts timeouts_;
  LinkObserver* observer_ = nullptr;
  const std::atomic<bool>* stop_ = nullptr;
  ConnectionEpoch connection_ = kFirstConnection;
  std::size_t passedOver_ = 0;
  bool lateRepliesDue_ = false;
};

}  // namespace qalt
