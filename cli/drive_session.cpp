/*
 * Sets up one port, by COM number when the text parses as one and by name otherwise, then opens it
 * before probing the drive.
 */
#include "cli/drive_session.h"

#include "link/port_factory.h"

namespace qalt::cli {

DriveSession::DriveSession(const std::string& port)
    : context_(clock_, MakePortFactory(clock_), {}) {
  if (const auto number = ParseComNumber(port)) {
    context_.MSComm1.SetCommPort(*number);
  } else {
    context_.MSComm1.SetPortName(port);
  }
}

void DriveSession::Connect() {
  context_.Connector.OpenPort();
  if (!context_.Connector.ProbeUntilAnswered()) throw ConnectionTimeOutError();
}

}  // namespace qalt::cli
