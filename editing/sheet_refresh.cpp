// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/sheet_refresh.h"

#include "catalogue/drive_model.h"
#include "editing/speed_limit_check.h"
#include "values/parameter_number.h"
#include "values/sheet_layout.h"
#include "values/value_text.h"

namespace qalt {
// Brings the store up to date with the drive for one sheet. Each reply goes from the link into the
// store, and the limits are worked out from the stored Pn904 text, not from the reply, so that
// text must be stored before they are applied.
void ApplyMaxSpeedLimits(ValueStore& store, std::uint16_t sheet) {
  if (sheet != 3 && sheet != 4 && sheet != 7) return;
  const std::string& maxSpeed = store.Text(kMaxSpeedParameter);
  if (maxSpeed == kMissingValue) return;
  const auto n = static_cast<std::uint16_t>(ValueTextToUnsigned(maxSpeed));
  store.RuntimeLimits.ApplyMaxSpeed(sheet, n);
}

void RefreshParameterSheet(DriveLink& link, ValueStore& store, std::uint16_t sheet) {
  store.StoreDriveText(kMaxSpeedParameter, link.ReadParameter(kMaxSpeedParameter));
  if (!IsParameterSheet(sheet)) return;
  ApplyMaxSpeedLimits(store, sheet);
  if (!HoldsValues(sheet)) return;
  const SheetLayout& layout = kSheetLayouts[sheet];
  for (int index = 0; index < layout.slotCount; ++index) {
    // The hundreds give the sheet: sheet 3 with index 4 reads parameter 304.
    const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
    store.StoreDriveText(number, link.ReadParameter(number),
                         layout.decodesSignedValues ? SignedReading::Decode : SignedReading::Keep);
  }
}

}  // namespace qalt
