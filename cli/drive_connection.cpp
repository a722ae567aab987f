#include "cli/drive_connection.h"

#include "serial/port_factory.h"

namespace qalt::cli {

DriveConnection::DriveConnection(const std::string& port)
    : context_(clock_, MakePortFactory(clock_), {}) {
  if (const auto number = ParseComNumber(port)) {
    context_.MSComm1.SetCommPort(*number);
  } else {
    context_.MSComm1.SetPortName(port);
  }
}

void DriveConnection::Connect() {
  context_.Connector.OpenPort();
  if (!context_.Connector.ProbeUntilAnswered()) throw ConnectionTimeOutError();
}

}  // namespace qalt::cli
