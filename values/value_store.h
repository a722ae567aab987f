#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "values/parameter_number.h"
#include "values/runtime_limits.h"

namespace qalt {

// The value texts of every sheet slot and of the monitor items. Element i of sheet d's array holds
// parameter d * 100 + i. A text is normally four hexadecimal digits; it is empty until read and
// may hold whatever the drive replied, such as "None".
struct stPM_STRING_SHEET {
  std::array<std::string, 4> Pn0xx;
  std::array<std::string, 21> Pn1xx;
  std::array<std::string, 14> Pn2xx;
  std::array<std::string, 42> Pn3xx;
  std::array<std::string, 16> Pn4xx;
  std::array<std::string, 41> Pn5xx;
  std::array<std::string, 34> Pn6xx;
  std::array<std::string, 50> Pn7xx;
  std::array<std::string, 70> Pn8xx;
  std::array<std::string, 89> Pn9xx;
  std::array<std::string, kMonitorItemCount> MonitorItems;
};

inline constexpr int kDigitGroupCount = 31;
// Element k holds character k + 1 of the parameter's value text, or nothing past its end.
using DigitGroupTexts = std::array<std::string, 4>;

// The characters of the digit-coded parameters, one group each, in this order: Pn000, Pn109,
// Pn114, Pn200, Pn300, Pn400, Pn415, Pn500, Pn512, Pn525 to Pn540, Pn602, Pn626, Pn700, Pn902,
// Pn909, Pn913.
struct stPM_SYSTEM_STRING_SHEET {
  std::array<DigitGroupTexts, kDigitGroupCount> Groups;
};

inline constexpr int kSignedValueCount = 33;
inline constexpr int kPendingWriteCount = 381;  // every slot of sheets 0 to 9

// The values read from and written to the drive, with the copies derived from them. One instance
// lives as long as the application; the operations keep the copies in step with the texts.
class ValueStore {
 public:
  stPM_STRING_SHEET ParameterTexts;
  stPM_SYSTEM_STRING_SHEET DigitTexts;
  // Parameters shown as signed numbers, in this order: Pn213, Pn304 to Pn311, Pn403, Pn407, Pn502,
  // Pn504, Pn506, Pn508 to Pn511, Pn908, Pn931 to Pn933, Pn943, Pn949, Pn952, Pn953, Pn955,
  // Pn956, Pn958, Pn959, Pn961, Pn962, Pn977.
  std::array<std::int16_t, kSignedValueCount> SignedValues{};
  std::array<std::int16_t, kMonitorItemCount> MonitorWords{};
  // 1 marks a slot whose edited text the drive has not yet accepted. Laid out sheet after sheet,
  // each sheet's slots in order.
  std::array<std::uint8_t, kPendingWriteCount> PendingWrite{};
  // 1 marks a slot whose text the drive itself reported in a read or accepted in a write, laid
  // out as PendingWrite. A text typed by the user or taken from a file is not marked until the
  // drive accepts it: only marked texts may go into a file as "the drive's parameters".
  std::array<std::uint8_t, kPendingWriteCount> FromDrive{};
  RuntimeLimitWords RuntimeLimits;

  // The value text of a parameter; std::out_of_range when it has no slot.
  std::string& Text(std::uint16_t number);
  const std::string& Text(std::uint16_t number) const;
  // The value text of monitor item 0 to 22; std::out_of_range otherwise.
  std::string& MonitorText(int item);
  const std::string& MonitorText(int item) const;
  // The pending-write mark of a parameter; std::out_of_range when it has no slot.
  std::uint8_t& PendingWriteMark(std::uint16_t number);
  std::uint8_t PendingWriteMark(std::uint16_t number) const;
  // The from-the-drive mark of a parameter; std::out_of_range when it has no slot.
  std::uint8_t& FromDriveMark(std::uint16_t number);
  std::uint8_t FromDriveMark(std::uint16_t number) const;
  // Stores the text a read brought from the drive and marks it as the drive's.
  void StoreReadText(std::uint16_t number, std::string text);
  // All slots of sheet 0 to 9; std::out_of_range for any other sheet.
  std::span<std::string> SheetTexts(int sheet);
  std::span<const std::string> SheetTexts(int sheet) const;

  // Where a parameter's entry sits in DigitTexts.Groups or SignedValues, if it has one.
  static std::optional<int> DigitGroupIndex(std::uint16_t number);
  static std::optional<int> SignedValueIndex(std::uint16_t number);
  // nullptr when the parameter is not digit-coded.
  const DigitGroupTexts* DigitGroup(std::uint16_t number) const;
  // Nothing when the parameter is not shown as a signed number.
  std::optional<std::int16_t> SignedValue(std::uint16_t number) const;

  // Rewrites the parameter's digit group from its value text. Never fails: a short text leaves
  // empty characters. Numbers that are not digit-coded change nothing.
  void SplitDigits(std::uint16_t number);
  // Rewrites the parameter's SignedValues entry from its value text; throws ConversionError when
  // the text is not a number. "None" and numbers without an entry change nothing.
  void DecodeSignedValue(std::uint16_t number);
  // Drops every pending-write mark of sheet 0 to 9; any other index does nothing.
  void ClearPendingWrites(std::uint16_t sheet);
  // Sets the item's MonitorWords entry from its text read as signed; throws ConversionError.
  void DecodeMonitorWord(int item);
};

}  // namespace qalt
