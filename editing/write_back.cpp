// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/write_back.h"

#include "values/parameter_number.h"
#include "values/sheet_layout.h"

namespace qalt {

// Sends a sheet's marked values to the drive one by one. A mark goes only after the drive has
// accepted the value, so a later call starts again at the refused parameter.
std::optional<std::uint16_t> WriteBack(DriveLink& link, ValueStore& store, std::uint16_t sheet) {
  if (!HoldsValues(sheet)) return std::nullopt;
  for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
    const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
    if (store.PendingWriteMark(number) != 1) continue;
    if (link.WriteParameter(number, store.Text(number)) != 0) return number;
    store.MarkWrittenToDrive(number);
  }
  return std::nullopt;
}

}  // namespace qalt
