// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <ranges>

namespace qalt {

// Parameter numbers are sheet digit * 100 + index within the sheet: Pn000 to Pn988.
inline constexpr int kSheetCount = 10;

// What the drive keeps on one parameter sheet, Pn0xx to Pn9xx. Everything else that depends on
// a sheet (the value store's slots, which rows open an editor, what a read or a write-back
// covers) is derived from this table.
struct SheetLayout {
  // Value slots the store keeps, Pn{sheet}00 onward; at least the rows the sheet shows.
  int slotCount;
  // Rows the sheet shows.
  int rowCount;
  // False for a sheet whose rows show their own ordinal: nothing of it is read from the drive,
  // written to it, or edited.
  bool holdsValues;
  // The first grid row (from 1, under the header) whose Value cell opens an editor; rows above
  // it are read-only.
  int firstEditableRow;
  // Whether a read of the sheet also refreshes the signed numbers of its parameters.
  bool decodesSignedValues;
};

inline constexpr std::array<SheetLayout, kSheetCount> kSheetLayouts = {{
    {.slotCount = 4,
     .rowCount = 4,
     .holdsValues = true,
     .firstEditableRow = 1,
     .decodesSignedValues = false},
    {.slotCount = 21,
     .rowCount = 21,
     .holdsValues = true,
     .firstEditableRow = 1,
     .decodesSignedValues = false},
    {.slotCount = 14,
     .rowCount = 14,
     .holdsValues = true,
     .firstEditableRow = 1,
     .decodesSignedValues = true},
    {.slotCount = 42,
     .rowCount = 39,
     .holdsValues = true,
     .firstEditableRow = 1,
     .decodesSignedValues = true},
    {.slotCount = 16,
     .rowCount = 12,
     .holdsValues = true,
     .firstEditableRow = 1,
     .decodesSignedValues = true},
    {.slotCount = 41,
     .rowCount = 38,
     .holdsValues = true,
     .firstEditableRow = 1,
     .decodesSignedValues = true},
    {.slotCount = 34,
     .rowCount = 32,
     .holdsValues = true,
     .firstEditableRow = 1,
     .decodesSignedValues = false},
    {.slotCount = 50,
     .rowCount = 36,
     .holdsValues = true,
     .firstEditableRow = 1,
     .decodesSignedValues = false},
    {.slotCount = 70,
     .rowCount = 70,
     .holdsValues = false,
     .firstEditableRow = 1,
     .decodesSignedValues = false},
    // Row 1, Pn900, is the drive's software version: read-only.
    {.slotCount = 89,
     .rowCount = 79,
     .holdsValues = true,
     .firstEditableRow = 2,
     .decodesSignedValues = true},
}};

// Whether `sheet` names one of the parameter sheets; kNoSheet and the monitor pages do not.
constexpr bool IsParameterSheet(int sheet) {
  return sheet >= 0 && sheet < kSheetCount;
}

// Every parameter sheet, 0 to 9, in order.
constexpr auto ParameterSheets() {
  return std::views::iota(0, kSheetCount);
}

// Whether the sheet's parameters are read from and written to the drive.
constexpr bool HoldsValues(int sheet) {
  return IsParameterSheet(sheet) && kSheetLayouts[sheet].holdsValues;
}

// Grid rows first to last, from 1.
struct RowRange {
  int first;
  int last;
};

// The grid rows whose Value cell opens an editor. They run to the sheet's slot count, past its
// last row; nothing for a sheet without values or for no sheet.
constexpr std::optional<RowRange> EditableRows(int sheet) {
  if (!HoldsValues(sheet)) return std::nullopt;
  const SheetLayout& layout = kSheetLayouts[sheet];
  return RowRange{layout.firstEditableRow, layout.slotCount};
}

}  // namespace qalt
