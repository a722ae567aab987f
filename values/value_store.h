// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/connection_epoch.h"
#include "values/parameter_number.h"
#include "values/runtime_limits.h"

namespace qalt {

// The value texts of every sheet slot and of the monitor items. Element i of sheet d's array holds
// parameter d * 100 + i. A text is normally four hexadecimal digits; it is empty until read and
// may hold whatever the drive replied, such as "None".
struct stPM_STRING_SHEET {
  std::array<std::string, kSheetSlotCount[0]> Pn0xx;
  std::array<std::string, kSheetSlotCount[1]> Pn1xx;
  std::array<std::string, kSheetSlotCount[2]> Pn2xx;
  std::array<std::string, kSheetSlotCount[3]> Pn3xx;
  std::array<std::string, kSheetSlotCount[4]> Pn4xx;
  std::array<std::string, kSheetSlotCount[5]> Pn5xx;
  std::array<std::string, kSheetSlotCount[6]> Pn6xx;
  std::array<std::string, kSheetSlotCount[7]> Pn7xx;
  std::array<std::string, kSheetSlotCount[8]> Pn8xx;
  std::array<std::string, kSheetSlotCount[9]> Pn9xx;
  std::array<std::string, kMonitorItemCount> MonitorItems;
};

// Element k holds character k + 1 of the parameter's value text, or nothing past its end.
using DigitGroupTexts = std::array<std::string, 4>;

// The characters of the digit-coded parameters, one group each, in the order of
// DerivedValueSets::digitGroups.
struct stPM_SYSTEM_STRING_SHEET {
  std::vector<DigitGroupTexts> Groups;
};

// The parameters whose text the store also keeps as derived copies, each list in ascending order:
// split into its characters (the digit-coded parameters), or read as a signed number. The
// catalogue's rows say which parameters these are (CatalogueValueSets in catalogue/catalogue.h);
// the store sits below the catalogue and is given them.
struct DerivedValueSets {
  std::vector<std::uint16_t> digitGroups;
  std::vector<std::uint16_t> signedValues;
};

// Every slot of sheets 0 to 9.
inline constexpr int kPendingWriteCount = [] {
  int count = 0;
  for (const int sheetSlots : kSheetSlotCount) count += sheetSlots;
  return count;
}();

// What becomes of a parameter's signed number when a text the drive reported is stored.
enum class SignedReading {
  // Read from the text as signed. "None" keeps the last number; any other text that is not a
  // number throws ConversionError, once the text, its mark and its digit group are stored.
  Decode,
  // Left as it was.
  Keep,
};

// What becomes of a monitor item's word when its text is stored.
enum class MonitorReading {
  // Read from the text as signed; a text that is not a number keeps the last word.
  Decode,
  // Left as it was.
  Keep,
};

// The values read from and written to the drive, with the copies derived from them. One instance
// lives as long as the application. A parameter's text changes only through the Store... calls,
// one for each way a text arrives; each stores the text and, in the same step, rewrites its
// digit group and signed number and sets its marks, so the copies never fall out of step.
class ValueStore {
 public:
  // The store keeps the sets by reference: they must outlive it and every copy of it. Throws
  // std::invalid_argument, naming the parameter, when a number of the sets has no slot.
  explicit ValueStore(const DerivedValueSets& derived);

  // The monitor items' texts read as signed, for the items their page decodes.
  std::array<std::int16_t, kMonitorItemCount> MonitorWords{};
  RuntimeLimitWords RuntimeLimits;

  // The value text of a parameter: empty until a text arrives, normally four hexadecimal digits,
  // or whatever the drive replied, such as "None". std::out_of_range when it has no slot.
  const std::string& Text(std::uint16_t number) const;
  // The value text of monitor item 0 to 22; std::out_of_range otherwise.
  const std::string& MonitorText(int item) const;
  // 1 while the parameter holds an entry made during this connection that the drive has not yet
  // accepted; std::out_of_range when it has no slot.
  std::uint8_t PendingWriteMark(std::uint16_t number) const;
  // The connection the parameter's pending entry was made in; kNoConnection for none.
  ConnectionEpoch PendingWriteConnection(std::uint16_t number) const {
    return PendingWriteEpoch(number);
  }
  // The drive's text the parameter showed when its pending entry was made: the value the user
  // saw the drive hold, which a later write-back of the entry expects it still to hold. Empty
  // when the text then was not the drive's of this connection, or there is no entry.
  const std::string& SeenBeforeEntry(std::uint16_t number) const;
  // 1 when the parameter's text is one the drive of this connection reported in a read or
  // accepted in a write. A text typed by the user or taken from a file is not marked until the
  // drive accepts it: only marked texts may go into a file as "the drive's parameters", or be
  // written back to the drive they came from. std::out_of_range when the parameter has no slot.
  std::uint8_t FromDriveMark(std::uint16_t number) const;

  // The connection the marks are counted for. Beginning another leaves every text as it is but
  // voids every mark made before: the drive that answers now may be another one.
  ConnectionEpoch Connection() const { return connection_; }
  void BeginConnection(ConnectionEpoch connection) { connection_ = connection; }
  // All slots of sheet 0 to 9, element i holding parameter sheet * 100 + i; std::out_of_range
  // for any other sheet.
  std::span<const std::string> SheetTexts(int sheet) const;

  // Where a text comes from. Every call throws std::out_of_range, changing nothing, for a number
  // without a slot; its digit group is rewritten from the text whatever the text holds (a short
  // text leaves empty characters).
  //
  // A text the drive reported in a read: marked as the drive's. An entry the drive had not
  // accepted yet is replaced with it, and its pending-write mark goes.
  void StoreDriveText(std::uint16_t number, std::string text,
                      SignedReading reading = SignedReading::Decode);
  // A text the user entered and the edit check accepted: its signed number decoded as with
  // SignedReading::Decode (a ConversionError leaves the marks as they were), then marked as
  // waiting to be written and as not the drive's. The drive's text it replaces is kept as the
  // value seen before the entry; a second entry before the drive accepted the first keeps the
  // first one's.
  void StoreEnteredText(std::uint16_t number, std::string text);
  // A text a parameter file held: marked as not the drive's (an upload marks what the drive
  // accepts), its signed number decoded as with SignedReading::Decode; its pending-write mark
  // stays.
  void StoreFileText(std::uint16_t number, std::string text);
  // The drive confirmed a write of the parameter's stored text: no longer waiting to be written,
  // and the drive's.
  void MarkWrittenToDrive(std::uint16_t number);
  // A monitor item's text as the drive reported it; std::out_of_range for an item other than 0
  // to 22.
  void StoreMonitorText(int item, std::string text, MonitorReading reading);

  // The parameters the store keeps derived copies of.
  const DerivedValueSets& Derived() const { return *derived_; }
  // Where a parameter's entry sits among the digit groups or the signed numbers, if it has one.
  std::optional<int> DigitGroupIndex(std::uint16_t number) const;
  std::optional<int> SignedValueIndex(std::uint16_t number) const;
  // Element k holds character k + 1 of the parameter's text; nullptr when the parameter is not
  // digit-coded.
  const DigitGroupTexts* DigitGroup(std::uint16_t number) const;
  // Nothing when the parameter is not shown as a signed number.
  std::optional<std::int16_t> SignedValue(std::uint16_t number) const;

  // Drops every pending-write mark of sheet 0 to 9; any other index does nothing.
  void ClearPendingWrites(std::uint16_t sheet);
  // Drops the parameter's pending-write mark: its entry will not be written.
  void DropPendingWrite(std::uint16_t number);

 private:
  // Brings an exchange's results back into the live store: its own code, so it may copy the
  // derived copies as they are.
  friend void MergeExchangeResults(const ValueStore& before, const ValueStore& after,
                                   ValueStore& live);

  std::string& MutableText(std::uint16_t number);
  std::string& MutableMonitorText(int item);
  // The connection a mark was made in; kNoConnection for none.
  ConnectionEpoch& PendingWriteFlag(std::uint16_t number);
  std::string& MutableSeenBefore(std::uint16_t number);
  ConnectionEpoch& FromDriveFlag(std::uint16_t number);
  ConnectionEpoch PendingWriteEpoch(std::uint16_t number) const;
  ConnectionEpoch FromDriveEpoch(std::uint16_t number) const;
  // Rewrites the parameter's digit group from its text; numbers that are not digit-coded change
  // nothing.
  void SplitDigits(std::uint16_t number);
  // Rewrites the parameter's signed number from its text; throws ConversionError when the text
  // is not a number. "None" and numbers without an entry change nothing.
  void DecodeSignedValue(std::uint16_t number);

  const DerivedValueSets* derived_;
  stPM_STRING_SHEET ParameterTexts;
  stPM_SYSTEM_STRING_SHEET DigitTexts;
  // The signed numbers, in the order of DerivedValueSets::signedValues.
  std::vector<std::int16_t> SignedValues;
  // Laid out sheet after sheet, each sheet's slots in order; each holds the connection its mark
  // was made in, so that a mark of an earlier connection counts for nothing.
  std::array<ConnectionEpoch, kPendingWriteCount> PendingWrite{};
  std::array<ConnectionEpoch, kPendingWriteCount> FromDrive{};
  // Laid out as PendingWrite: the drive's text each pending entry replaced.
  std::array<std::string, kPendingWriteCount> SeenBefore{};
  ConnectionEpoch connection_ = kFirstConnection;
};

}  // namespace qalt
