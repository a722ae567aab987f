// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/write_back.h"

#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/sheet_layout.h"

namespace qalt {
namespace {

// Sends a sheet's marked entries to the drive and settles each mark by the outcome. The request is
// built from the store: an entry confirmed now carries just its text, while an older one also
// carries the value seen before it, for comparison with what the drive holds. Both name the
// connection recorded with the mark, not the link's present one.
ConfirmedWrite PendingEntry(const ValueStore& store, std::uint16_t number, bool confirmedNow) {
  const ConnectionEpoch decidedIn = store.PendingWriteConnection(number);
  if (confirmedNow) return ConfirmedWrite::Entry(decidedIn, number, store.Text(number));
  return ConfirmedWrite::Replay(decidedIn, number, store.Text(number),
                                store.SeenBeforeEntry(number));
}

}  // namespace

WriteBackResult WriteBack(DriveLink& link, ValueStore& store, std::uint16_t sheet,
                          const std::set<std::uint16_t>& confirmedNow) {
  WriteBackResult result;
  if (!HoldsValues(sheet)) return result;
  for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
    const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
    if (store.PendingWriteMark(number) != 1) continue;
    const WriteResult written =
        link.WriteParameter(PendingEntry(store, number, confirmedNow.count(number) != 0));
    switch (written.outcome) {
      case WriteOutcome::Written:
        store.MarkWrittenToDrive(number);
        break;
      case WriteOutcome::Refused:
        result.refused = number;
        return result;
      case WriteOutcome::DriveHoldsOther:
        // The mark goes first because storing the reply can throw; either way the entry is no
        // longer pending and its number is still reported as dropped.
        store.DropPendingWrite(number);
        try {
          store.StoreDriveText(number, written.driveText);
        } catch (const ConversionError&) {
          // A garbled reply is stored as it came; the sheet shows it as not a value.
        }
        result.dropped.push_back(number);
        break;
    }
  }
  return result;
}

}  // namespace qalt
