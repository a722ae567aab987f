// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "context/app_context.h"
#include "core/clock.h"
#include "support/scripted_backend.h"

namespace qalt::test {

// A serial control over a scripted far end, on a manual clock, with the link and connector
// wired as the program wires them.
struct ScriptedLinkRig {
  ManualClock clock;
  ScriptedBackend* port = nullptr;  // owned by comm while it is open
  std::string openFailure;
  AppContext context{clock, [this](const std::string&) {
                       auto backend = std::make_unique<ScriptedBackend>(clock);
                       port = backend.get();
                       if (!openFailure.empty()) backend->FailOpen(openFailure);
                       return backend;
                     }};
  SharedState& state = context.ExchangeFlags;
  TMSComm& comm = context.MSComm1;
  DriveLink& link = context.Link;
  DriveConnector& connector = context.Connector;

  void Open() {
    comm.SetPortName("scripted");
    comm.SetPortOpen(true);
  }
};

}  // namespace qalt::test
