// SPDX-License-Identifier: GPL-3.0-or-later
#include "parameter_files/edited_parameter_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <vector>

#include "catalogue/drive_model.h"
#include "core/translatable.h"
#include "editing/sheet_refresh.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/path_text.h"
#include "parameter_files/transfer_table.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Far more than any parameter file holds; a longer file differs from every one read here.
constexpr std::size_t kLongestCompared = 64 * 1024;

// Gives nothing when the file cannot be opened, but an empty string for an empty file, so the two
// stay distinct when compared.
std::optional<std::string> ReadDisk(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content;
  std::istreambuf_iterator<char> at(in);
  // The size is tested before each character is added, so at most 65537 are kept: one more than
  // the limit, enough to differ in length from any content within it.
  for (const std::istreambuf_iterator<char> end; at != end && content.size() <= kLongestCompared;
       ++at) {
    content += *at;
  }
  if (in.bad()) return std::nullopt;
  return content;
}

std::string UpperCase(std::string text) {
  // Text that is no value text comes back untouched; "0a1f" becomes "0A1F".
  if (!IsValueText(text)) return text;
  // The character goes in as unsigned because toupper is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Every parameter Save writes must have a record: a file saved without one would hold a value
// nobody gave.
void RequireEveryTransferParameter(const std::filesystem::path& path,
                                   const std::vector<CheckedRecord>& records) {
  // The search runs in the order of TransferNumbers and reports only the first number without a
  // record.
  const std::set<std::uint16_t> present = NumbersIn(records);
  for (const std::uint16_t number : TransferNumbers()) {
    if (present.count(number) != 0) continue;
    throw ParameterFileError(FormatMessage(
        QALT_TRANSLATABLE("CoreText",
                          "%1 has no record for %2: a file to be edited must hold all 311 "
                          "parameters that Save writes."),
        {PathText(path), ParameterName(number)}));
  }
}

}  // namespace

void ApplyFileSpeedLimits(ValueStore& store) {
  if (!IsValueText(store.Text(kMaxSpeedParameter))) return;
  for (const std::uint16_t sheet : {3, 4, 7}) ApplyMaxSpeedLimits(store, sheet);
}

EditVerdict EnterFileValue(ValueStore& store, const ParameterRule& rule, std::string_view entry) {
  // Brings the limits in line with the Pn904 now in the store before CheckEdit reads them.
  ApplyFileSpeedLimits(store);
  const EditVerdict verdict = CheckEdit(rule, entry, store);
  // A rejected entry leaves here, before anything is stored, so the old value stays.
  if (verdict.kind != EditVerdict::Accepted) return verdict;
  store.StoreEnteredText(rule.number, verdict.valueText);
  // A new Pn904 moves the limits of the speeds at once, as the drive's next refresh would.
  if (rule.number == kMaxSpeedParameter) ApplyFileSpeedLimits(store);
  return verdict;
}

EditedParameterFile::EditedParameterFile(std::filesystem::path path) : path_(std::move(path)) {
  // Taken before the records are read: should another program write the file between the two
  // reads, `known_` holds the older bytes and ChangedOnDisk reports the difference. The other way
  // round, that change would go unnoticed.
  known_ = ReadDisk(path_);
  std::vector<CheckedRecord> records = ReadParameterFile(path_);
  RequireEveryTransferParameter(path_, records);
  for (CheckedRecord& record : records) record.valueText = UpperCase(std::move(record.valueText));
  StoreCheckedRecords(records, store_);
  // Has to follow the storing of the records, since the limits come from the Pn904 among them.
  ApplyFileSpeedLimits(store_);
}

std::uint16_t EditedParameterFile::DriveModel() const {
  return KnownDriveModel(store_.Text(kModelParameter)).value_or(0);
}

EditVerdict EditedParameterFile::Enter(std::uint16_t number, std::string_view entry) {
  const ParameterRule* rule = FindRule(number);
  if (!rule) throw std::invalid_argument(ParameterName(number) + " cannot be edited");
  return EnterFileValue(store_, *rule, entry);
}

// Worked out from the store's marks on each call, so entries the grid makes directly through
// Values() count as well.
bool EditedParameterFile::Modified() const {
  const std::vector<std::uint16_t> numbers = TransferNumbers();
  return std::any_of(numbers.begin(), numbers.end(),
                     [this](std::uint16_t number) { return store_.PendingWriteMark(number) == 1; });
}

std::string EditedParameterFile::Content() const {
  return FormatEditedParameterFile(store_);
}

void EditedParameterFile::Save() {
  SaveAs(path_);
}

void EditedParameterFile::SaveAs(const std::filesystem::path& path) {
  // Formatted once, so that the bytes written and those remembered in `known_` are the same.
  std::string content = Content();
  // Throws before any member changes: after a failed save the path, the remembered bytes and the
  // marks are as before.
  WriteFileAtomically(path, content);
  path_ = path;
  known_ = std::move(content);
  for (const int sheet : ParameterSheets()) {
    store_.ClearPendingWrites(static_cast<std::uint16_t>(sheet));
  }
}

std::optional<std::string> EditedParameterFile::ContentOnDisk() const {
  return ReadDisk(path_);
}

bool EditedParameterFile::ChangedOnDisk() const {
  // Compares bytes, not times: a rewrite with the same content is no change, while a file that has
  // gone differs from any remembered content.
  return ContentOnDisk() != known_;
}

}  // namespace qalt
