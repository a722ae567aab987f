// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/catalogue.h"
#include "core/clock.h"
#include "core/delay.h"
#include "core/shared_state.h"
#include "journal/drive_history.h"
#include "protocol/drive_connector.h"
#include "protocol/drive_link.h"
#include "protocol/tmscomm.h"
#include "values/value_store.h"

namespace qalt {

// Everything the application owns apart from its windows: the shared state, the value store
// and the drive link. Built before any window, so the store exists from the start; a test builds
// a fresh one against a fresh simulated drive. The link keeps flags of its own (ExchangeFlags): in
// the program it runs on the drive session's thread, and the window's State never crosses over.
// The link reports to History what it reads and writes.
class AppContext {
 public:
  AppContext(Clock& clock, TMSComm::BackendFactory ports);
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  Clock& clock;
  SharedState State;
  ValueStore Values{CatalogueValueSets()};
  SharedState ExchangeFlags;
  Delay delay;
  TMSComm MSComm1;
  DriveLink Link;
  DriveConnector Connector;
  // Every value read and every write over the link, for the journal, the restart marks and
  // undo; touched only where the link runs.
  DriveHistory History;
};

}  // namespace qalt
