#pragma once

#include "app/delay.h"

namespace qalt {

// Processes window messages for Delay: runs every pending event and sleeps in the event loop,
// not on the CPU, until the time is up or more events come.
Delay::EventPump QtEventPump();

}  // namespace qalt
