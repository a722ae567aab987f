// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "values/value_store.h"

namespace qalt::cli {

// The drive model a parameter file's Pn000 names, for the sheets to show of it. Throws
// UsageError, with `advice` after the reason, when the file has no Pn000 or one whose characters
// name no model ("None", a hexadecimal letter); UnknownDriveModelError for digits no model has.
std::uint16_t ModelOfFile(const ValueStore& store, std::string_view advice = {});

}  // namespace qalt::cli
