// The drive link fed an arbitrary reply stream: whatever comes back, a read ends within its bound
// with four characters or "drive not responding", a write with 0 or 1, and nothing is left set.
#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>

#include "app/clock.h"
#include "app/delay.h"
#include "app/shared_state.h"
#include "fuzz/fuzz_input.h"
#include "link/drive_link.h"
#include "link/tmscomm.h"

namespace {

using namespace qalt;

// A far end that answers each request with bytes from the fuzz input, after a delay from it.
class FuzzedBackend final : public SerialBackend {
 public:
  FuzzedBackend(fuzz::FuzzInput& input, Clock& clock) : input_(input), clock_(clock) {}

  void Open(const LineSettings&) override {}
  void Close() override {}
  bool IsOpen() const override { return true; }
  void Write(std::string_view) override {
    const int pieces = input_.Byte() % 4;
    for (int i = 0; i < pieces; ++i) {
      const auto delay = std::chrono::milliseconds(input_.Byte());
      pending_.push_back({input_.Text(input_.Byte() % 24), clock_.Now() + delay});
    }
  }
  std::size_t BytesAvailable() override {
    Deliver();
    return received_.size();
  }
  std::string ReadAll() override {
    Deliver();
    return std::exchange(received_, {});
  }
  void DiscardInput() override {
    Deliver();
    received_.clear();
  }
  bool WaitForReadyRead(std::chrono::milliseconds timeout) override {
    const Clock::TimePoint limit = clock_.Now() + timeout;
    for (const Pending& piece : pending_) {
      if (piece.due <= limit) {
        clock_.SleepUntil(piece.due);
        Deliver();
        return true;
      }
    }
    clock_.SleepUntil(limit);
    return false;
  }

 private:
  struct Pending {
    std::string bytes;
    Clock::TimePoint due;
  };
  void Deliver() {
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->due <= clock_.Now()) {
        received_ += it->bytes;
        it = pending_.erase(it);
      } else {
        ++it;
      }
    }
  }

  fuzz::FuzzInput& input_;
  Clock& clock_;
  std::deque<Pending> pending_;
  std::string received_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  ManualClock clock;
  SharedState state;
  Delay delay(clock);
  TMSComm comm([&](const std::string&) { return std::make_unique<FuzzedBackend>(input, clock); });
  comm.SetPortName("fuzz");
  comm.SetPortOpen(true);
  DriveLink link(comm, state, delay, clock);
  const auto reply = Clock::Duration(link.Timeouts().reply);
  const int requests = 1 + link.Timeouts().readResends;

  for (int exchange = 0; exchange < 64 && !input.Empty(); ++exchange) {
    const std::uint8_t op = input.Byte();
    if (op & 1) {
      state.EnterMonitorMode();
    } else {
      state.EnterParameterMode();
    }
    const auto number = static_cast<std::uint16_t>(input.Word() % 1000);
    const Clock::TimePoint start = clock.Now();
    if (op & 2) {
      const std::uint8_t result = link.WriteParameter(number, input.Text(4));
      if (result > 1) std::abort();
      if (clock.Now() - start > reply + std::chrono::milliseconds(11)) std::abort();
    } else {
      try {
        if (link.ReadParameter(number).size() != 4) std::abort();
      } catch (const DriveNotRespondingError&) {
      }
      if (clock.Now() - start > requests * reply) std::abort();
    }
    if (state.ReadInProgress != 0) std::abort();
  }
  return 0;
}
