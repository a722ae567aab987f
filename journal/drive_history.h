// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "journal/write_record.h"
#include "protocol/drive_identity.h"
#include "protocol/link_observer.h"

namespace qalt {

// The history of one connection as the link sees it: what each parameter was last known to
// hold, the drive's model and software version once read, and a WriteRecord for every write,
// handed to a sink. Lives on the thread that runs the exchanges; the sink is called there too.
class DriveHistory final : public LinkObserver {
 public:
  using Now = std::function<std::string()>;
  using Sink = std::function<void(const WriteRecord&)>;

  // Where the time of a write comes from; without one, records carry no time.
  void SetNow(Now now) { now_ = std::move(now); }
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // A new connection: nothing known about the drive behind `port` yet but what it said of
  // itself, which every record of the connection carries as its model and version.
  void StartConnection(std::string port, DriveIdentity identity = {});
  // What sends the writes from now on (kCauseEdit, kCauseUpload, ...), and the backup of the
  // drive an upload took first.
  void SetCause(std::string cause, std::string backup = {}) {
    cause_ = std::move(cause);
    backup_ = std::move(backup);
  }

  // The text last read from or accepted by the drive; empty when unknown.
  std::string LastKnown(std::uint16_t number) const;

  void ParameterRead(std::uint16_t number, const std::string& valueText) override;
  void ParameterWritten(std::uint16_t number, const std::string& valueText, bool accepted) override;

 private:
  Now now_;
  Sink sink_;
  std::string port_;
  DriveIdentity identity_;
  std::string cause_;
  std::string backup_;
  std::map<std::uint16_t, std::string> known_;
};

}  // namespace qalt
