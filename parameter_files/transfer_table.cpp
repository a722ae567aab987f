// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameter_files/transfer_table.h"

namespace qalt {

// {902, 87} gives 902 to 988; a count of 0 gives an empty list.
std::vector<std::uint16_t> NumbersOf(ParameterRange range) {
  std::vector<std::uint16_t> numbers;
  numbers.reserve(range.count);
  for (std::uint16_t offset = 0; offset < range.count; ++offset) {
    numbers.push_back(static_cast<std::uint16_t>(range.first + offset));
  }
  return numbers;
}

std::vector<std::uint16_t> TransferNumbers() {
  std::vector<std::uint16_t> numbers;
  // The constant only sizes the buffer; the numbers themselves come from the table.
  numbers.reserve(kTransferCount);
  for (const TransferRow& row : TransferTable) {
    for (const std::uint16_t number : NumbersOf(row.read)) numbers.push_back(number);
  }
  return numbers;
}

std::vector<std::uint16_t> UploadNumbers() {
  std::vector<std::uint16_t> numbers;
  numbers.reserve(kUploadCount);
  for (const TransferRow& row : TransferTable) {
    for (const std::uint16_t number : NumbersOf(row.upload)) numbers.push_back(number);
  }
  return numbers;
}

bool IsUploaded(std::uint16_t number) {
  const int sheet = SheetOf(number);
  if (!IsParameterSheet(sheet)) return false;
  // The sheet serves directly as the row index, so the table must keep one row per sheet, in order
  // from 0.
  const ParameterRange& upload = TransferTable[static_cast<std::size_t>(sheet)].upload;
  // 901 is below the first upload number of sheet 9 and gives false; 988 is the last to give true,
  // 989 is past the end.
  return number >= upload.first && number < upload.first + upload.count;
}

}  // namespace qalt
