// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "core/clock.h"
#include "core/delay.h"
#include "core/shared_state.h"
#include "journal/drive_history.h"
#include "protocol/drive_connector.h"
#include "protocol/drive_link.h"
#include "protocol/tmscomm.h"

namespace qalt {

// What a job gets to work with: the link of the connection with its own flags, and a way to
// report progress to the window. It runs on the session's thread and touches nothing else.
struct DriveAccess {
  DriveLink& link;
  Clock& clock;
  DriveConnector& connector;
  TMSComm& comm;
  // The flags the exchanges read and set (the read letter's mode, ReadInProgress, the probe's
  // LinkState), apart from the window's: a job sets the mode it reads in.
  SharedState& flags;
  Delay& delay;
  // What the link read and wrote; a job that writes names its cause here first.
  DriveHistory& history;
  // Moves the window's progress bar; safe from the session's thread.
  std::function<void(int position)> progress;
};

}  // namespace qalt
