#pragma once

#include <stdexcept>
#include <string>

#include "app/clock.h"
#include "app/delay.h"
#include "app/shared_state.h"
#include "link/drive_connector.h"
#include "link/drive_link.h"
#include "link/tmscomm.h"

namespace qalt::cli {

// Ten probes went unanswered.
class ConnectionTimeOutError : public std::runtime_error {
 public:
  ConnectionTimeOutError() : std::runtime_error("Connection time out") {}
};

// The parts that talk to a drive, wired as the program wires them, without a window.
class DriveSession {
 public:
  // PORT as qaltctl takes it: a COM number, a port name, a device path or "demo".
  explicit DriveSession(const std::string& port);

  // Opens the port and probes the drive as the Connect dialog does.
  void Connect();

  DriveLink& Link() { return link_; }
  SharedState& State() { return state_; }
  Clock& Time() { return clock_; }

 private:
  SteadyClock clock_;
  SharedState state_;
  Delay delay_;
  TMSComm comm_;
  DriveConnector connector_;
  DriveLink link_;
};

}  // namespace qalt::cli
