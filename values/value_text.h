// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qalt {

// What the drive puts in place of a value it does not have.
inline constexpr std::string_view kMissingValue = "None";

// A value text is a 16-bit drive word as four hexadecimal digits, most significant first, as it
// travels on the line and as the value store keeps it. These are the only rules that turn such a
// text into a number and back; everything that shows, checks or writes a value goes through them.

// The text read as hexadecimal: 1 to 8 digits of either case and nothing else. Anything else
// (empty, "None", a sign, a blank, a prefix) throws ConversionError naming the text.
std::uint32_t ValueTextToUnsigned(std::string_view text);

// The unsigned reading's low 16 bits as a two's-complement number: 8000 gives -32768.
std::int16_t ValueTextToSigned(std::string_view text);

// The number's low 16 bits as exactly four upper-case hexadecimal digits: -5 gives "FFFB".
std::string ValueTextFromNumber(std::int64_t number);

// Whether the text is a well-formed value text: exactly four hexadecimal digits, either case.
bool IsValueText(std::string_view text);

// Whether two value texts name the same drive word: four hexadecimal digits compare by value,
// whatever their case; anything else compares as text.
bool SameValueText(std::string_view a, std::string_view b);

}  // namespace qalt
