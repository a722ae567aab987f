#pragma once

#include "values/value_store.h"

namespace qalt {

// Exchanges with the drive run on a copy of the store, away from the window, while the user may
// go on editing the live one. This brings back what the exchanges changed in the copy, from
// `before` (the copy as it was handed over) to `after` (as the exchanges left it):
// - a parameter whose text changed was read: its text, digit group, signed number and
//   from-the-drive mark replace the live ones; its pending-write mark stays as the live store has
//   it, since reads do not touch marks;
// - a parameter whose text stayed but whose marks changed was read again or written: its marks
//   are taken only while the live text is still the one written, so an entry made meanwhile
//   keeps its mark and is written next;
// - monitor items and run-time limits that changed are taken as they are.
void MergeExchangeResults(const ValueStore& before, const ValueStore& after, ValueStore& live);

}  // namespace qalt
