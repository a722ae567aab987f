#include "cli/drive_connection.h"

#include <iostream>

#include "serial/port_factory.h"

namespace qalt::cli {

DriveConnection::DriveConnection(const std::string& port, JournalWriter* journal)
    : port_(port), context_(clock_, MakePortFactory(clock_), {}) {
  context_.MSComm1.SetPort(PortAddressOf(port));
  context_.History.StartConnection(port);
  if (!journal) return;
  context_.History.SetNow(JournalTimeNow);
  context_.History.SetSink([journal](const WriteRecord& record) {
    if (const std::optional<std::string> failure = journal->Append(record)) {
      std::cerr << "qaltctl: " << *failure << '\n';
    }
  });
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
