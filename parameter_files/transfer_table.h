// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "values/parameter_number.h"
#include "values/sheet_layout.h"

namespace qalt {

// Consecutive parameter numbers, `first` to `first + count - 1`.
struct ParameterRange {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

// One sheet of the parameter set that Save reads and Open uploads.
struct TransferRow {
  int sheet = 0;
  // Read by Save and written to the file, in ascending order.
  ParameterRange read;
  // Where the progress bar stands once the sheet is done; none leaves it where it was.
  std::optional<int> progress;
  // Written by Open, in ascending order.
  ParameterRange upload;
};

// The row of one sheet, from the sheet table: Save reads the sheet's whole array in the value
// store, whatever the drive model, and Open writes the same. A sheet that holds no values (Pn8xx)
// takes no part and leaves the progress bar where it was; after any other the bar stands at
// (sheet + 1) tenths, full after Pn9xx.
constexpr TransferRow TransferRowOf(int sheet) {
  const SheetLayout& layout = kSheetLayouts[static_cast<std::size_t>(sheet)];
  const auto first = static_cast<std::uint16_t>(sheet * 100);
  const auto count = static_cast<std::uint16_t>(layout.holdsValues ? layout.slotCount : 0);
  TransferRow row{
      .sheet = sheet, .read = {first, count}, .progress = std::nullopt, .upload = {first, count}};
  if (layout.holdsValues) row.progress = (sheet + 1) * 100 / kSheetCount;
  // Pn900 and the software version Pn901 are the drive's own: Open never writes them.
  if (sheet == SheetOf(kSoftwareVersionParameter)) {
    const auto firstWritten = static_cast<std::uint16_t>(kSoftwareVersionParameter + 1);
    row.upload = {firstWritten, static_cast<std::uint16_t>(first + count - firstWritten)};
  }
  return row;
}

// Every sheet in ascending order.
inline constexpr std::array<TransferRow, kSheetCount> TransferTable = [] {
  std::array<TransferRow, kSheetCount> table{};
  for (const int sheet : ParameterSheets())
    table[static_cast<std::size_t>(sheet)] = TransferRowOf(sheet);
  return table;
}();

inline constexpr std::size_t kTransferCount = [] {
  std::size_t count = 0;
  for (const TransferRow& row : TransferTable) count += row.read.count;
  return count;
}();
inline constexpr std::size_t kUploadCount = [] {
  std::size_t count = 0;
  for (const TransferRow& row : TransferTable) count += row.upload.count;
  return count;
}();
// A file holds 311 records and an upload writes 309 of them: files saved before stay readable,
// and the help and messages that name these numbers stay true.
static_assert(kTransferCount == 311);
static_assert(kUploadCount == 309);

// The numbers of a range in ascending order.
std::vector<std::uint16_t> NumbersOf(ParameterRange range);
// The 311 parameters that Save reads, in table order.
std::vector<std::uint16_t> TransferNumbers();
// The 309 parameters that Open writes, in table order.
std::vector<std::uint16_t> UploadNumbers();
// Whether Open writes this parameter.
bool IsUploaded(std::uint16_t number);

}  // namespace qalt
