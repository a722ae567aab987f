// SPDX-License-Identifier: GPL-3.0-or-later
// The drive link fed an arbitrary reply stream: whatever comes back, a read ends with what one
// whole answer frame held between its number field and its carriage return, or "drive not
// responding", a write with 0 or 1, and nothing is left set. No request waits past its reply
// timeout, so a read is over within the timeouts of its requests (the first and every resend) and
// a write, which waits as long for its echo, within the same, however a reply trickles in or
// stops.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/clock.h"
#include "core/delay.h"
#include "core/shared_state.h"
#include "fuzz/fuzz_input.h"
#include "protocol/drive_link.h"
#include "protocol/tmscomm.h"
#include "tests/support/scripted_backend.h"

namespace {

using namespace qalt;

// Says which promise the input broke before the fuzzer keeps it.
[[noreturn]] void Broken(const char* promise) {
  std::fprintf(stderr, "drive link: %s\n", promise);
  std::abort();
}

// Queues the far end's answers to the next `requests` requests, each in up to three pieces of
// fuzz bytes with fuzzed delays.
void QueueAnswers(test::ScriptedBackend& port, fuzz::FuzzInput& input, int requests) {
  for (int request = 0; request < requests; ++request) {
    test::ScriptedBackend::Reply reply;
    const int pieces = input.Byte() % 4;
    for (int i = 0; i < pieces; ++i) {
      const auto after = std::chrono::milliseconds(input.Byte());
      reply.push_back({input.Text(input.Byte() % 24), after});
    }
    port.QueueReplyInPieces(std::move(reply));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  ManualClock clock;
  SharedState state;
  Delay delay(clock);
  test::ScriptedBackend* port = nullptr;
  TMSComm comm([&](const std::string&) {
    auto backend = std::make_unique<test::ScriptedBackend>(clock);
    port = backend.get();
    return backend;
  });
  comm.SetPortName("fuzz");
  comm.SetPortOpen(true);
  DriveLink link(comm, state, delay, clock);
  const auto reply = Clock::Duration(link.Timeouts().reply);
  const int requests = 1 + link.Timeouts().readResends;
  const auto answerWait = Clock::Duration(link.Timeouts().AnswerWait());

  for (int exchange = 0; exchange < 64 && !input.Empty(); ++exchange) {
    const std::uint8_t op = input.Byte();
    if (op & 1) {
      state.EnterMonitorMode();
    } else {
      state.EnterParameterMode();
    }
    const auto number = static_cast<std::uint16_t>(input.Word() % 1000);
    QueueAnswers(*port, input, requests);
    const Clock::TimePoint start = clock.Now();
    if (op & 2) {
      const WriteResult result =
          link.WriteParameter(ConfirmedWrite::Entry(link.Connection(), number, input.Text(4)));
      if (result.outcome == WriteOutcome::DriveHoldsOther) Broken("an entry was compared");
      // Its pause after the request is part of its wait.
      if (clock.Now() - start > answerWait) {
        Broken("a write outlasted its wait for the echo");
      }
    } else {
      try {
        const std::string text =
            state.InParameterMode() ? link.ReadParameter(number) : link.ReadMonitorItem(number);
        if (text.find_first_of(":\r") != std::string::npos) Broken("a read's value holds a frame");
      } catch (const DriveNotRespondingError&) {
      }
      if (clock.Now() - start > requests * reply) {
        Broken("a read outlasted the reply timeouts of its requests");
      }
    }
    if (state.ReadInProgress != 0) Broken("ReadInProgress is left set");
  }
  return 0;
}
