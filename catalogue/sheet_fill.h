// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/catalogue_row.h"
#include "catalogue/cell_sink.h"
#include "core/core_message.h"
#include "values/value_store.h"

namespace qalt {

// The header text of a sheet column 0 to 6 in the language (0 English, 1 Chinese).
std::string SheetHeader(int column, std::int32_t language);

// Shapes the grid for a sheet and writes its header row in the language (0 English, 1 Chinese).
void PrepareSheetGrid(std::uint16_t sheet, std::int32_t language, CellSink& grid);

// A Value cell whose text in the store cannot be read as its parameter's value.
struct UnreadableValue {
  int row;  // the grid row, from 1
  std::uint16_t number;
  std::string text;  // what the drive sent, which the cell shows as it came

  bool operator==(const UnreadableValue&) const = default;
};

// Writes every row of the sheet from the catalogue and the value store, cell by cell, so that
// the grid never shows rows of two sheets. A value text that cannot be read is shown as it came
// and returned, in row order; "None", the drive's word for a parameter it lacks, is shown as it
// is and is not counted.
std::vector<UnreadableValue> FillSheet(std::uint16_t sheet, const ValueStore& store,
                                       std::int32_t language, CellSink& grid);

// The message that names the values a fill could not read, one line each
// ("Pn201: '0G12' is not a valid integer value").
CoreMessage UnreadableValuesMessage(const std::vector<UnreadableValue>& unreadable);

// The Value cell of a row; `ordinal` is the row's place in its sheet from 0.
std::string RenderValue(const CatalogueRow& row, int ordinal, const ValueStore& store);

// A parameter's value text as its Value cell would show it ("1500", "-3000", "1-7-1"); the text
// itself for a parameter no sheet shows.
std::string ShownValue(std::uint16_t number, const std::string& valueText);

// A Min or Max cell: the fixed text, or the run-time limit it stands for.
std::string RenderLimit(const CatalogueRow& row, LimitBound bound, const RuntimeLimitWords& limits);

}  // namespace qalt
