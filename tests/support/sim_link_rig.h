// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "context/app_context.h"
#include "core/clock.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"

namespace qalt::test {

// The drive link and a value store against a fresh simulated drive, on a manual clock.
struct SimLinkRig {
  ManualClock clock;
  DriveSimulator drive{clock};
  AppContext context{clock, [this](const std::string&) {
                       return std::make_unique<SimulatedSerialBackend>(drive, clock);
                     }};
  SharedState& state = context.ExchangeFlags;
  ValueStore& store = context.Values;
  TMSComm& comm = context.MSComm1;
  DriveLink& link = context.Link;

  SimLinkRig() {
    comm.SetPortName("sim");
    comm.SetPortOpen(true);
  }
};

}  // namespace qalt::test
