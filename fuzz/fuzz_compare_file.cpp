// SPDX-License-Identifier: GPL-3.0-or-later
// File > Compare with File... and qaltctl diff fed arbitrary file contents: the file is read and
// checked whole as they read it, then compared with a drive whose every parameter holds a value,
// and with itself. The file is taken or refused whole; what differs is exactly what an upload
// would change, in order, named and shown as the compare window and the report show it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "fuzz/fuzz_input.h"
#include "parameter_files/parameter_comparison.h"
#include "parameter_files/parameter_file_reader.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace {

using namespace qalt;

// A drive as a read leaves the store: every parameter with a value, some of them the zero and
// all-ones words a file often holds.
ValueStore FilledDrive() {
  ValueStore drive{CatalogueValueSets()};
  for (std::uint16_t number = 0; number < 1000; ++number) {
    if (!HasSlot(number)) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%04X", (number * 2654435761U >> 16) & 0xFFFF);
    drive.StoreDriveText(number, number % 7 == 0 ? "0000" : number % 11 == 0 ? "FFFF" : text);
  }
  return drive;
}

void RequireConsistent(const ParameterComparison& comparison, const ValueTexts& current,
                       const ValueTexts& incoming) {
  std::size_t either = incoming.size();
  for (const auto& [number, unused] : current) either += incoming.count(number) == 0 ? 1 : 0;
  if (comparison.compared != either) std::abort();
  int previous = -1;
  for (const ParameterDifference& difference : comparison.differences) {
    if (difference.number <= previous) std::abort();
    previous = difference.number;
    if (SameValueText(difference.currentText, difference.incomingText)) std::abort();
    if (difference.currentShown.empty() || difference.incomingShown.empty()) std::abort();
    // What the compare window and the report name each row by.
    ParameterName(difference.number);
    ParameterDescription(difference.number, 0);
    ParameterDescription(difference.number, 1);
    ParameterUnit(difference.number);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchFolder folder("fuzz_compare_file");
  static const ValueStore drive = FilledDrive();
  const std::filesystem::path path =
      folder.Write("compared.qalt", std::string_view(reinterpret_cast<const char*>(data), size));

  std::vector<CheckedRecord> file;
  try {
    file = ReadParameterFile(path);
  } catch (const ParameterFileError&) {
    return 0;
  }
  if (file.empty() && size == 0) std::abort();
  for (const CheckedRecord& record : file) {
    if (!HasSlot(record.number)) std::abort();
    if (!IsValueText(record.valueText) && record.valueText != kMissingValue) std::abort();
  }

  // Compare with File...: what an upload of the file would change on the drive.
  const ValueTexts uploaded = UploadedValueTexts(file, false);
  const ParameterComparison withDrive = CompareDriveWithFile(drive, file);
  ValueTexts driveTexts;
  for (const auto& [number, unused] : uploaded) driveTexts[number] = drive.Text(number);
  RequireConsistent(withDrive, driveTexts, uploaded);
  for (const ParameterDifference& difference : withDrive.differences) {
    if (difference.currentText != drive.Text(difference.number)) std::abort();
    if (uploaded.at(difference.number) != difference.incomingText) std::abort();
  }

  // qaltctl diff FILE FILE with the file on both sides: nothing differs.
  const ValueTexts named = UploadedValueTexts(file, true);
  const ParameterComparison withItself = CompareValueTexts(named, named);
  RequireConsistent(withItself, named, named);
  if (!withItself.differences.empty()) std::abort();
  // And against an empty file's values, every parameter differs.
  const ParameterComparison withNothing = CompareValueTexts({}, named);
  RequireConsistent(withNothing, {}, named);
  if (withNothing.differences.size() != named.size()) std::abort();
  return 0;
}
