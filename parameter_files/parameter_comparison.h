// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "parameter_files/parameter_file_reader.h"
#include "values/value_text.h"

namespace qalt {

class ValueStore;

// Value texts by parameter number, in ascending order.
using ValueTexts = std::map<std::uint16_t, std::string>;

// One parameter whose value differs between two parameter sets: its value texts as each set
// holds them (empty where a set has none) and the same values as the parameter's sheet shows them.
struct ParameterDifference {
  std::uint16_t number = 0;
  std::string currentText;
  std::string incomingText;
  std::string currentShown;
  std::string incomingShown;
};

struct ParameterComparison {
  // In ascending order of number.
  std::vector<ParameterDifference> differences;
  // The parameters that either set gives a value.
  std::size_t compared = 0;
};

// What a parameter file gives each parameter that an upload writes. With `withMissing` false,
// "None" records are left out, since an upload sends nothing for them.
ValueTexts UploadedValueTexts(const std::vector<CheckedRecord>& records, bool withMissing);

// A value text as the parameter's Value cell shows it (ShownValue: "1500", "-3000", "1-7-1"),
// or "-" when a set has none.
std::string ShownValueText(std::uint16_t number, const std::string& text);

// Every parameter either set gives a value, compared; a parameter one set lacks differs.
ParameterComparison CompareValueTexts(const ValueTexts& current, const ValueTexts& incoming);

// What writing the file would change on the drive: every parameter the file gives a value that
// an upload would send, compared with the drive's value text held in `drive`.
ParameterComparison CompareDriveWithFile(const ValueStore& drive,
                                         const std::vector<CheckedRecord>& file);

// A parameter's description in the language (0 English, 1 Chinese) and its unit, as its sheet
// row shows them; empty for a parameter that no sheet shows.
std::string ParameterDescription(std::uint16_t number, std::int32_t language);
std::string ParameterUnit(std::uint16_t number);

}  // namespace qalt
