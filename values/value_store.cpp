// SPDX-License-Identifier: GPL-3.0-or-later
#include "values/value_store.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "values/conversion_error.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Where each sheet's block of pending-write marks begins.
constexpr std::array<int, kSheetCount + 1> kPendingWriteOffsets = [] {
  std::array<int, kSheetCount + 1> offsets{};
  for (const int sheet : ParameterSheets()) {
    // A running sum of the slot counts: 0, 4, 25, 39 and so on up to 381. Pn304 thus has its marks
    // at 39 + 4 = 43. The extra last element is the end of sheet 9, so no sheet needs a special
    // case.
    offsets[sheet + 1] = offsets[sheet] + kSheetSlotCount[sheet];
  }
  return offsets;
}();
static_assert(kPendingWriteOffsets[kSheetCount] == kPendingWriteCount);

std::optional<int> IndexOf(const std::vector<std::uint16_t>& numbers, std::uint16_t number) {
  const auto found = std::find(numbers.begin(), numbers.end(), number);
  if (found == numbers.end()) return std::nullopt;
  return static_cast<int>(found - numbers.begin());
}

// Runs before any indexing. Without it Pn004, one past sheet 0's four slots, would reach entry 4
// of the mark arrays, which belongs to Pn100.
void RequireSlot(std::uint16_t number) {
  if (!HasSlot(number)) {
    throw std::out_of_range("no value slot for " + ParameterName(number));
  }
}

void RequireMonitorItem(int item) {
  if (item < 0 || item >= kMonitorItemCount) {
    throw std::out_of_range("no monitor item " + std::to_string(item));
  }
}

// The sheets' arrays differ in length and so in type; a span gives them one return type. It is
// read-only when the texts are const. The span owns nothing and points into the store, so it must
// not outlive it.
template <typename Sheet>
auto SheetTextsOf(Sheet& texts, int sheet) {
  using Span = std::conditional_t<std::is_const_v<Sheet>, std::span<const std::string>,
                                  std::span<std::string>>;
  switch (sheet) {
    case 0:
      return Span(texts.Pn0xx);
    case 1:
      return Span(texts.Pn1xx);
    case 2:
      return Span(texts.Pn2xx);
    case 3:
      return Span(texts.Pn3xx);
    case 4:
      return Span(texts.Pn4xx);
    case 5:
      return Span(texts.Pn5xx);
    case 6:
      return Span(texts.Pn6xx);
    case 7:
      return Span(texts.Pn7xx);
    case 8:
      return Span(texts.Pn8xx);
    case 9:
      return Span(texts.Pn9xx);
    default:
      throw std::out_of_range("no parameter sheet " + std::to_string(sheet));
  }
}

// The text of every derived parameter must exist, or SplitDigits and DecodeSignedValue would
// throw.
void RequireSlots(const std::vector<std::uint16_t>& numbers) {
  for (const std::uint16_t number : numbers) {
    if (!HasSlot(number)) {
      throw std::invalid_argument("no value slot for the derived " + ParameterName(number));
    }
  }
}

}  // namespace

ValueStore::ValueStore(const DerivedValueSets& derived)
    : derived_(&derived),
      DigitTexts{std::vector<DigitGroupTexts>(derived.digitGroups.size())},
      SignedValues(derived.signedValues.size()) {
  RequireSlots(derived.digitGroups);
  RequireSlots(derived.signedValues);
}

// Writing through this reference updates no digit group, signed number or mark; the caller has to
// bring those along.
std::string& ValueStore::MutableText(std::uint16_t number) {
  RequireSlot(number);
  return SheetTextsOf(ParameterTexts, SheetOf(number))[IndexInSheet(number)];
}

const std::string& ValueStore::Text(std::uint16_t number) const {
  RequireSlot(number);
  return SheetTexts(SheetOf(number))[IndexInSheet(number)];
}

std::string& ValueStore::MutableMonitorText(int item) {
  RequireMonitorItem(item);
  return ParameterTexts.MonitorItems[item];
}

const std::string& ValueStore::MonitorText(int item) const {
  RequireMonitorItem(item);
  return ParameterTexts.MonitorItems[item];
}

ConnectionEpoch& ValueStore::PendingWriteFlag(std::uint16_t number) {
  RequireSlot(number);
  // FromDrive uses the same offsets, so one slot has the same position in both mark arrays.
  return PendingWrite[kPendingWriteOffsets[SheetOf(number)] + IndexInSheet(number)];
}

ConnectionEpoch ValueStore::PendingWriteEpoch(std::uint16_t number) const {
  RequireSlot(number);
  return PendingWrite[kPendingWriteOffsets[SheetOf(number)] + IndexInSheet(number)];
}

std::string& ValueStore::MutableSeenBefore(std::uint16_t number) {
  RequireSlot(number);
  return SeenBefore[kPendingWriteOffsets[SheetOf(number)] + IndexInSheet(number)];
}

const std::string& ValueStore::SeenBeforeEntry(std::uint16_t number) const {
  RequireSlot(number);
  return SeenBefore[kPendingWriteOffsets[SheetOf(number)] + IndexInSheet(number)];
}

std::uint8_t ValueStore::PendingWriteMark(std::uint16_t number) const {
  // Comparing with the current connection is what lets BeginConnection void old marks without
  // touching the arrays.
  return PendingWriteEpoch(number) == connection_ ? 1 : 0;
}

ConnectionEpoch& ValueStore::FromDriveFlag(std::uint16_t number) {
  RequireSlot(number);
  return FromDrive[kPendingWriteOffsets[SheetOf(number)] + IndexInSheet(number)];
}

ConnectionEpoch ValueStore::FromDriveEpoch(std::uint16_t number) const {
  RequireSlot(number);
  return FromDrive[kPendingWriteOffsets[SheetOf(number)] + IndexInSheet(number)];
}

std::uint8_t ValueStore::FromDriveMark(std::uint16_t number) const {
  return FromDriveEpoch(number) == connection_ ? 1 : 0;
}

void ValueStore::StoreDriveText(std::uint16_t number, std::string text, SignedReading reading) {
  MutableText(number) = std::move(text);
  FromDriveFlag(number) = connection_;
  // The entry's text is gone: a mark left on the drive's own text would write that back as if
  // the user had typed it.
  PendingWriteFlag(number) = kNoConnection;
  MutableSeenBefore(number).clear();
  SplitDigits(number);
  if (reading == SignedReading::Decode) DecodeSignedValue(number);
}

void ValueStore::StoreEnteredText(std::uint16_t number, std::string text) {
  std::string seen;
  if (PendingWriteMark(number) == 1) {
    seen = SeenBeforeEntry(number);
  } else if (FromDriveMark(number) == 1) {
    seen = Text(number);
  }
  MutableText(number) = std::move(text);
  SplitDigits(number);
  DecodeSignedValue(number);
  MutableSeenBefore(number) = std::move(seen);
  PendingWriteFlag(number) = connection_;
  FromDriveFlag(number) = kNoConnection;
}

void ValueStore::StoreFileText(std::uint16_t number, std::string text) {
  MutableText(number) = std::move(text);
  // Cleared before decoding, so even a text that throws no longer counts as the drive's.
  FromDriveFlag(number) = kNoConnection;
  SplitDigits(number);
  DecodeSignedValue(number);
}

void ValueStore::MarkWrittenToDrive(std::uint16_t number) {
  PendingWriteFlag(number) = kNoConnection;
  MutableSeenBefore(number).clear();
  FromDriveFlag(number) = connection_;
}

void ValueStore::StoreMonitorText(int item, std::string text, MonitorReading reading) {
  // The item is checked here, before anything changes, which also covers the MonitorWords index
  // below.
  std::string& stored = MutableMonitorText(item);
  stored = std::move(text);
  if (reading == MonitorReading::Keep) return;
  // An item that cannot be read keeps its last number; its text shows as it came.
  try {
    // Reads the stored string, since the parameter has been moved from. A throw happens before the
    // assignment, so the old word survives.
    MonitorWords[item] = ValueTextToSigned(stored);
  } catch (const ConversionError&) {
  }
}

std::span<const std::string> ValueStore::SheetTexts(int sheet) const {
  return SheetTextsOf(ParameterTexts, sheet);
}

std::optional<int> ValueStore::DigitGroupIndex(std::uint16_t number) const {
  return IndexOf(derived_->digitGroups, number);
}

std::optional<int> ValueStore::SignedValueIndex(std::uint16_t number) const {
  return IndexOf(derived_->signedValues, number);
}

const DigitGroupTexts* ValueStore::DigitGroup(std::uint16_t number) const {
  const std::optional<int> index = DigitGroupIndex(number);
  // The pointer leads into the store itself, so later changes to the parameter's text show through
  // it.
  return index ? &DigitTexts.Groups[*index] : nullptr;
}

std::optional<std::int16_t> ValueStore::SignedValue(std::uint16_t number) const {
  const std::optional<int> index = SignedValueIndex(number);
  if (!index) return std::nullopt;
  return SignedValues[*index];
}

void ValueStore::SplitDigits(std::uint16_t number) {
  const std::optional<int> index = DigitGroupIndex(number);
  if (!index) return;
  const std::string& text = Text(number);
  DigitGroupTexts& group = DigitTexts.Groups[*index];
  // All four elements are rewritten, so nothing of a longer earlier text remains: "12" gives "1",
  // "2" and two empty strings. Characters past the fourth are left out.
  for (std::size_t k = 0; k < group.size(); ++k) {
    group[k] = k < text.size() ? text.substr(k, 1) : std::string();
  }
}

void ValueStore::DecodeSignedValue(std::uint16_t number) {
  const std::optional<int> index = SignedValueIndex(number);
  if (!index) return;
  // The drive's word for a parameter it lacks holds no number: the entry keeps the last one.
  if (Text(number) == kMissingValue) return;
  // "FF38" is 65336 unsigned and is stored as -200. If the conversion throws, the previous number
  // stays.
  SignedValues[*index] = ValueTextToSigned(Text(number));
}

void ValueStore::ClearPendingWrites(std::uint16_t sheet) {
  // Keeps kNoSheet, 65535, from indexing far past the offsets.
  if (!IsParameterSheet(sheet)) return;
  // The end is the next sheet's start and is not included: sheet 2 clears entries 25 to 38. Texts
  // and the from-drive marks stay.
  std::fill(PendingWrite.begin() + kPendingWriteOffsets[sheet],
            PendingWrite.begin() + kPendingWriteOffsets[sheet + 1], kNoConnection);
}

void ValueStore::DropPendingWrite(std::uint16_t number) {
  PendingWriteFlag(number) = kNoConnection;
  MutableSeenBefore(number).clear();
}

}  // namespace qalt
