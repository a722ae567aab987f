// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editing/parameter_rules.h"
#include "values/value_store.h"

namespace qalt {

// What a committed entry comes to.
struct EditVerdict {
  enum Kind {
    Unchanged,  // the entry forms the value text the store already holds
    Accepted,   // within the rule: store `valueText` and write it
    Rejected,   // outside the rule: show `message`, put `previousValue` back in the cell
  };
  Kind kind = Unchanged;
  std::string valueText;
  std::string previousValue;
  std::string message;
};

// Checks an entry as typed in the Value cell against the parameter's rule, with the run-time
// limits as the store holds them now. A text that is not an integer (empty, "-", "12.5", a mask
// position left blank) raises ConversionError naming it.
EditVerdict CheckEdit(const ParameterRule& rule, std::string_view entry, const ValueStore& store);

// The entry as a signed 32-bit decimal number: an optional "-" and digits, nothing else.
std::int32_t ParseEntryNumber(std::string_view text);

}  // namespace qalt
