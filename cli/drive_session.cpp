#include "cli/drive_session.h"

#include <algorithm>
#include <cctype>

#include "link/port_factory.h"

namespace qalt::cli {
namespace {

bool IsComNumber(const std::string& port) {
  return !port.empty() && port.size() <= 4 &&
         std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

DriveSession::DriveSession(const std::string& port)
    : delay_(clock_),
      comm_(MakePortFactory(clock_)),
      connector_(comm_, state_, delay_),
      link_(comm_, state_, delay_, clock_) {
  if (IsComNumber(port)) {
    comm_.SetCommPort(static_cast<std::int16_t>(std::stoi(port)));
  } else {
    comm_.SetPortName(port);
  }
}

void DriveSession::Connect() {
  connector_.OpenPort();
  if (!connector_.ProbeUntilAnswered()) throw ConnectionTimeOutError();
}

}  // namespace qalt::cli
