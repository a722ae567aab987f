#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace qalt {

class ValueStore;

// A parameter file that Open refuses as a whole: nothing of it is stored or written.
class ParameterFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A record that has a slot in the value store.
struct CheckedRecord {
  std::uint16_t number = 0;
  std::string valueText;
};

// Checks every token before any is used, so that a bad record can never leave the drive
// half-configured. A token longer than kMaxRecordLength, a sheet digit or index that is not a
// decimal number, or a value text that is neither four hexadecimal digits nor "None" refuses the
// whole list, naming the record and its position; so does an empty list. Records of sheet 8 and
// indexes without a slot in their sheet are dropped. The rest come back in file order.
std::vector<CheckedRecord> CheckRecords(const std::vector<std::string>& tokens);

// Opens the file, reads its first 311 tokens and checks them. The ParameterFileError names the
// file and the reason, and says that nothing was stored or written.
std::vector<CheckedRecord> ReadParameterFile(const std::filesystem::path& path);

// Stores the records in file order, so a later record of the same parameter wins.
void StoreCheckedRecords(const std::vector<CheckedRecord>& records, ValueStore& store);

}  // namespace qalt
