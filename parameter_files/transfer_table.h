// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "values/parameter_number.h"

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

// Every sheet in ascending order. Each read range is its sheet's whole array in the value store,
// whatever the drive model; sheet 8 takes no part, and Pn900 and Pn901 are never written.
inline constexpr std::array<TransferRow, kSheetCount> TransferTable = {{
    {0, {0, 4}, 10, {0, 4}},
    {1, {100, 21}, 20, {100, 21}},
    {2, {200, 14}, 30, {200, 14}},
    {3, {300, 42}, 40, {300, 42}},
    {4, {400, 16}, 50, {400, 16}},
    {5, {500, 41}, 60, {500, 41}},
    {6, {600, 34}, 70, {600, 34}},
    {7, {700, 50}, 80, {700, 50}},
    {8, {800, 0}, std::nullopt, {800, 0}},
    {9, {900, 89}, 100, {902, 87}},
}};

inline constexpr std::size_t kTransferCount = 311;
inline constexpr std::size_t kUploadCount = 309;

// The numbers of a range in ascending order.
std::vector<std::uint16_t> NumbersOf(ParameterRange range);
// The 311 parameters that Save reads, in table order.
std::vector<std::uint16_t> TransferNumbers();
// The 309 parameters that Open writes, in table order.
std::vector<std::uint16_t> UploadNumbers();
// Whether Open writes this parameter.
bool IsUploaded(std::uint16_t number);

}  // namespace qalt
