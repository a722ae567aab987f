// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "values/value_store.h"

namespace qalt {

// Exchanges with the drive run on a copy of the store, away from the window, while the user may
// go on editing the live one. This brings back what the exchanges changed in the copy, from
// `before` (the copy as it was handed over) to `after` (as the exchanges left it):
// - a parameter the exchanges read or wrote takes the copy's text, digit group, signed number
//   and marks, including the waiting mark of a write the drive refused;
// - unless the user made an entry for it while they ran: that entry keeps its text and its
//   waiting mark, so the next write-back sends what the user typed;
// - monitor items and run-time limits that changed are taken as they are.
// The three stores keep the same derived copies (DerivedValueSets).
void MergeExchangeResults(const ValueStore& before, const ValueStore& after, ValueStore& live);

}  // namespace qalt
