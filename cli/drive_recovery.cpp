// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/drive_recovery.h"

#include <algorithm>
#include <chrono>

#include "protocol/drive_link.h"
#include "protocol/serial_backend.h"

namespace qalt::cli {
namespace {

constexpr std::chrono::seconds kRetryPeriod{1};

bool TryReconnect(DriveConnection& session) {
  try {
    session.Reconnect();
    return true;
  } catch (const SerialPortError&) {
    // Not there yet: a USB adapter takes a moment to come back.
  } catch (const ConnectionTimeOutError&) {
  } catch (const DriveNotRespondingError&) {
    // The probe was answered, a read not yet: the drive is still coming back.
  }
  return false;
}

}  // namespace

bool AwaitDriveBack(DriveConnection& session, const std::string& lostReason,
                    std::optional<Clock::TimePoint> giveUpAt, std::ostream& err) {
  Clock& clock = session.Time();
  const Clock::TimePoint lostAt = clock.Now();
  err << "qaltctl: " << lostReason << "; reopening the port every second" << std::endl;
  for (;;) {
    const Clock::TimePoint attempt = clock.Now();
    if (giveUpAt && attempt >= *giveUpAt) {
      err << "qaltctl: the drive did not come back before the last tick" << std::endl;
      return false;
    }
    if (TryReconnect(session)) break;
    Clock::TimePoint next = attempt + kRetryPeriod;
    if (giveUpAt) next = std::min(next, *giveUpAt);
    clock.SleepUntil(next);
  }
  const auto away = std::chrono::ceil<std::chrono::seconds>(clock.Now() - lostAt);
  err << "qaltctl: reconnected after " << away.count() << " s" << std::endl;
  return true;
}

}  // namespace qalt::cli
