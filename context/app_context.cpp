// SPDX-License-Identifier: GPL-3.0-or-later
#include "context/app_context.h"

namespace qalt {

// Link and Connector share one port, flag set and delay; History, constructed after Link, is
// attached in the body.
AppContext::AppContext(Clock& clock, TMSComm::BackendFactory ports)
    : clock(clock),
      delay(clock),
      MSComm1(std::move(ports)),
      Link(MSComm1, ExchangeFlags, delay, clock),
      Connector(MSComm1, ExchangeFlags, delay) {
  Link.SetObserver(&History);
}

}  // namespace qalt
