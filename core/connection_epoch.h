// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace qalt {

// Which connection to a drive something came from. Every connection and every reconnection
// begins a new one: a drive that answers again on the same port may be another unit, so what
// was read from, typed for or accepted by the drive before belongs to the earlier epoch and is
// never written to the drive of a later one. 0 stands for none.
using ConnectionEpoch = std::uint32_t;

inline constexpr ConnectionEpoch kNoConnection = 0;
// The epoch a store or link starts in, before anything begins another.
inline constexpr ConnectionEpoch kFirstConnection = 1;

}  // namespace qalt
