// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter-file reader fed arbitrary file contents: it takes the file or refuses it whole,
// never stores a text Open could not send, and never writes outside the store.
#include <cstdlib>
#include <sstream>

#include "catalogue/catalogue.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qalt;
  std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
  const std::vector<RecordToken> tokens = ReadRecordTokens(file);
  if (tokens.size() > kParameterFileRecordLimit + 1) std::abort();
  std::vector<CheckedRecord> records;
  try {
    records = CheckRecords(tokens);
  } catch (const ParameterFileError&) {
    return 0;
  }
  ValueStore store{CatalogueValueSets()};
  if (records.size() > kParameterFileRecordLimit) std::abort();
  StoreCheckedRecords(records, store);
  for (const CheckedRecord& record : records) {
    if (!HasSlot(record.number) || record.number / 100 == 8) std::abort();
    if (!IsValueText(record.valueText) && record.valueText != kMissingValue) std::abort();
  }
  return 0;
}
