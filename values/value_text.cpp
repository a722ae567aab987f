// SPDX-License-Identifier: GPL-3.0-or-later
#include "values/value_text.h"

#include <optional>

#include "values/conversion_error.h"

namespace qalt {
namespace {

constexpr std::size_t kMaxHexDigits = 8;  // what fits in 32 bits
constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

std::optional<std::uint32_t> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
  return std::nullopt;
}

}  // namespace

std::uint32_t ValueTextToUnsigned(std::string_view text) {
  if (text.empty() || text.size() > kMaxHexDigits) throw ConversionError(text);
  std::uint32_t number = 0;
  for (const char c : text) {
    const std::optional<std::uint32_t> digit = HexDigitValue(c);
    if (!digit) throw ConversionError(text);
    number = (number << 4) | *digit;
  }
  return number;
}

std::int16_t ValueTextToSigned(std::string_view text) {
  // Conversion to a narrower signed type is modular since C++20: 0x8000 becomes -32768.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(ValueTextToUnsigned(text)));
}

std::string ValueTextFromNumber(std::int64_t number) {
  // Conversion to an unsigned type is modular, which yields the 16-bit two's complement.
  const auto word = static_cast<std::uint16_t>(number);
  std::string text(4, '0');
  for (int position = 0; position < 4; ++position) {
    const int shift = 12 - 4 * position;
    text[static_cast<std::size_t>(position)] = kUpperHexDigits[(word >> shift) & 0xF];
  }
  return text;
}

bool IsValueText(std::string_view text) {
  if (text.size() != 4) return false;
  for (const char c : text) {
    if (!HexDigitValue(c)) return false;
  }
  return true;
}

bool SameValueText(std::string_view a, std::string_view b) {
  if (IsValueText(a) && IsValueText(b)) return ValueTextToUnsigned(a) == ValueTextToUnsigned(b);
  return a == b;
}

}  // namespace qalt
