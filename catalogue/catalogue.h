// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "catalogue/catalogue_row.h"
#include "values/sheet_layout.h"
#include "values/value_store.h"

namespace qalt {

// Rows each sheet shows; the grid has one more, the header.
inline constexpr std::array<int, kSheetCount> kSheetRowCount = [] {
  std::array<int, kSheetCount> counts{};
  for (const int sheet : ParameterSheets()) counts[sheet] = kSheetLayouts[sheet].rowCount;
  return counts;
}();

// The rows of sheet 0 to 9 in display order; nothing for any other index.
std::span<const CatalogueRow> SheetRows(int sheet);

// The row that shows a parameter, or nullptr when no sheet shows it.
const CatalogueRow* FindRow(std::uint16_t number);

// The parameters the rows show as digits (DigitGroup and SignalAssignment rows) and as signed
// numbers, in ascending order: what a value store keeps besides the texts.
const DerivedValueSets& CatalogueValueSets();

// Whether a new value acts only after the drive restarts.
bool TakesEffectAfterRestart(const CatalogueRow& row);

// The row's Control mode cell: its modes and, in the words of its sheet, when a new value acts
// ("S,P,T(Restart)", "M(立即)").
std::string ControlModeText(const CatalogueRow& row);

// "Pn0xx" to "Pn9xx".
std::string SheetCaption(int sheet);

}  // namespace qalt
