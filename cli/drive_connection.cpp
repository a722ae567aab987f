#include "cli/drive_connection.h"

#include "serial/port_factory.h"

namespace qalt::cli {

DriveConnection::DriveConnection(const std::string& port)
    : context_(clock_, MakePortFactory(clock_), {}) {
  context_.MSComm1.SetPort(PortAddressOf(port));
}

void DriveConnection::Connect() {
  context_.Connector.OpenPort();
  if (!context_.Connector.ProbeUntilAnswered()) throw ConnectionTimeOutError();
}

}  // namespace qalt::cli
