#pragma once

#include <memory>

#include "app/clock.h"
#include "app/delay.h"
#include "app/shared_state.h"
#include "link/drive_connector.h"
#include "link/drive_link.h"
#include "link/tmscomm.h"
#include "support/scripted_backend.h"

namespace qalt::test {

// A serial control over a scripted far end, on a manual clock, with the link and connector
// wired as the program wires them.
struct ScriptedLinkRig {
  ManualClock clock;
  SharedState state;
  Delay delay{clock};
  ScriptedBackend* port = nullptr;  // owned by comm while it is open
  TMSComm comm{[this](const std::string&) {
    auto backend = std::make_unique<ScriptedBackend>(clock);
    port = backend.get();
    if (!openFailure.empty()) backend->FailOpen(openFailure);
    return backend;
  }};
  DriveLink link{comm, state, delay, clock};
  DriveConnector connector{comm, state, delay};
  std::string openFailure;

  void Open() {
    comm.SetPortName("scripted");
    comm.SetPortOpen(true);
  }
};

}  // namespace qalt::test
