// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/core_message.h"
#include "parameter_files/parameter_file.h"

namespace qalt {

class ValueStore;

// A parameter file that Open refuses as a whole: nothing of it is stored or written.
class ParameterFileError : public CoreError {
 public:
  using CoreError::CoreError;
};

// A record that has a slot in the value store.
struct CheckedRecord {
  std::uint16_t number = 0;
  std::string valueText;
};

// What becomes of a well-formed record whose parameter the program does not keep.
enum class SlotRule {
  // File > Open's, `qaltctl load`'s and `qaltctl show FILE`'s rule: records of sheet 8, and
  // indexes past the slots of their sheet, are dropped.
  DropSheet8AndSlotless,
  // The simulated drive's rule: it holds every slot, sheet 8's included, and a record of an
  // index past the slots of its sheet refuses the whole file.
  RefuseSlotless,
};

// The one rule set of the parameter file (.qalt), for every reader of it. Checks every token
// before any is used, so that a bad record can never leave the drive half-configured. A token
// longer than kMaxRecordLength, a sheet digit or index that is not a decimal number, a value
// text that is neither four hexadecimal digits (either case) nor "None", a second record of a
// parameter, or a token past the 311 records a file holds refuses the whole list, naming the
// line and the record; so does an empty list. No record is ever dropped unsaid: which value a
// repeated parameter was meant to have, or what a record too many was for, only the file's
// author knows. Records without a place go by `slots`. The rest come back in file order, value
// texts as the file wrote them.
std::vector<CheckedRecord> CheckRecords(const std::vector<RecordToken>& tokens,
                                        SlotRule slots = SlotRule::DropSheet8AndSlotless);

// Opens the file, reads its tokens and checks them. The ParameterFileError names the file and
// the reason, and says that nothing was stored or written.
std::vector<CheckedRecord> ReadParameterFile(const std::filesystem::path& path,
                                             SlotRule slots = SlotRule::DropSheet8AndSlotless);

// Stores the records as texts a file held (ValueStore::StoreFileText).
void StoreCheckedRecords(const std::vector<CheckedRecord>& records, ValueStore& store);

// The parameters the records give values for.
std::set<std::uint16_t> NumbersIn(const std::vector<CheckedRecord>& records);

}  // namespace qalt
