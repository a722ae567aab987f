#pragma once

#include <memory>

#include "app/clock.h"
#include "app/delay.h"
#include "app/shared_state.h"
#include "link/drive_link.h"
#include "link/tmscomm.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"
#include "values/value_store.h"

namespace qalt::test {

// The drive link and a value store against a fresh simulated drive, on a manual clock.
struct SimLinkRig {
  ManualClock clock;
  DriveSimulator drive{clock};
  SharedState state;
  ValueStore store;
  Delay delay{clock};
  TMSComm comm{[this](const std::string&) {
    return std::make_unique<SimulatedSerialBackend>(drive, clock);
  }};
  DriveLink link{comm, state, delay, clock};

  SimLinkRig() {
    comm.SetPortName("sim");
    comm.SetPortOpen(true);
  }
};

}  // namespace qalt::test
