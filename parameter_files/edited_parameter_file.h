// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "editing/edit_check.h"
#include "editing/parameter_rules.h"
#include "values/value_store.h"

namespace qalt {

// An entry checked and kept in a parameter file's own store, without a drive: the rule and the
// check of the grid, with the limits that follow Pn904 taken from the file's own Pn904. An
// accepted value is stored and marked as changed since the file was saved; nothing else
// happens to it. A text that is not an integer raises ConversionError, as in the grid.
EditVerdict EnterFileValue(ValueStore& store, const ParameterRule& rule, std::string_view entry);

// Sets the limits of sheets 3, 4 and 7 from the Pn904 the store holds, as a refresh of those
// sheets sets them from the drive's; a Pn904 that is no number leaves them as they are.
void ApplyFileSpeedLimits(ValueStore& store);

// A parameter file opened to be changed at the desk. Its values, their change marks and its
// limits live in a store of its own, which no drive's connection shares and no write to a drive
// reads. Saved, it is the file Save writes for a drive holding the same values: 311 records in
// TransferTable order, four upper-case hexadecimal digits or "None", CR LF after each.
class EditedParameterFile {
 public:
  // Reads the file through the reader of File > Open. Besides what Open refuses, a file that
  // lacks any of the 311 parameters Save writes is refused (ParameterFileError): saving it would
  // invent values. Lower-case hexadecimal digits are read as their upper-case form.
  explicit EditedParameterFile(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }
  const ValueStore& Values() const { return store_; }
  // For the grid: it checks and stores entries with EnterFileValue.
  ValueStore& Values() { return store_; }
  // The model Pn000 names, whose sheets the file is shown in; code 0 (every sheet) when Pn000
  // names no model of the family.
  std::uint16_t DriveModel() const;

  // `entry` as typed in the grid (2000, -5, 1-7-1, 12-1) for the parameter `number`. Throws
  // std::invalid_argument when the parameter cannot be edited.
  EditVerdict Enter(std::uint16_t number, std::string_view entry);

  // Whether an entry was accepted since the file was opened or last saved.
  bool Modified() const;
  // The bytes Save writes.
  std::string Content() const;
  // Writes the file atomically, replacing it only once the whole new one is written, and drops
  // the change marks. FileWriteError when it cannot be written; the marks then stay.
  void Save();
  void SaveAs(const std::filesystem::path& path);

  // The bytes on disk at Path() now; nothing when the file is gone or cannot be read. A file
  // longer than any parameter file is read only far enough to differ.
  std::optional<std::string> ContentOnDisk() const;
  // Whether the file on disk is no longer what was read or saved here: another program (or
  // `qaltctl set FILE`) wrote it, or removed it, meanwhile. Save would write over that.
  bool ChangedOnDisk() const;

 private:
  std::filesystem::path path_;
  ValueStore store_{CatalogueValueSets()};
  // What the file held when it was read, or was written with when saved here.
  std::optional<std::string> known_;
};

}  // namespace qalt
