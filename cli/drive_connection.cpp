#include "cli/drive_connection.h"

#include "serial/port_factory.h"

namespace qalt::cli {

DriveConnection::DriveConnection(const std::string& port)
    : port_(port), context_(clock_, MakePortFactory(clock_), {}) {
  context_.MSComm1.SetPort(PortAddressOf(port));
}

void DriveConnection::Connect() {
  if (context_.LinkFlags.LinkState == 1 && context_.MSComm1.PortOpen()) return;
  context_.Connector.OpenPort();
  if (!context_.Connector.ProbeUntilAnswered()) throw ConnectionTimeOutError();
}

void DriveConnection::Reconnect() {
  context_.MSComm1.SetPortOpen(false);
  context_.LinkFlags.LinkState = 0;
  context_.LinkFlags.ProbeFailures = 0;
  Connect();
}

}  // namespace qalt::cli
