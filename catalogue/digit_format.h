// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "values/value_store.h"

namespace qalt {

// Characters of a digit-coded value text that one field of its cell stands for.
struct DigitField {
  int firstChar;  // from 1
  int charCount;
  // The characters read as one hexadecimal number, shown and typed in decimal; otherwise each
  // character is shown and typed as it is.
  bool hexNumber = false;
};

// The characters typed at one field's positions of an entry.
struct TypedField {
  std::string text;
  std::size_t width;  // the positions the mask gives the field
};

// The field as a decimal number; ConversionError unless every one of its positions holds a digit
// (a position left blank, or "-0" that would read as 0, makes it no number).
std::int32_t TypedFieldNumber(const TypedField& field);

// An entry typed under a digit format: the value text it forms, and its fields in display order.
struct DigitEntry {
  std::string valueText;
  std::vector<TypedField> fields;
};

// How a hexadecimal-number field shows a number below 10.
enum class NumberPadding {
  TwoDigits,  // "05", as the Value cell shows it
  None,       // "5", as a rejected entry's cell gets it back
};

// How a digit-coded parameter's value text is shown in its cell and typed into it: which of the
// four characters each field stands for, and the edit mask. Characters no field stands for are
// "0" in a typed value.
struct DigitFormat {
  // "0" a typed digit, "-" a literal; the runs of "0" are the fields, in order.
  std::string_view mask;
  std::array<DigitField, 4> fields;
  int fieldCount;

  // The cell's text from the value text's characters (element k holds character k + 1).
  // ConversionError when a hexadecimal field holds no number.
  std::string Render(const DigitGroupTexts& chars,
                     NumberPadding padding = NumberPadding::TwoDigits) const;
  // The value text an entry as typed forms, with its fields. ConversionError when a hexadecimal
  // field is not a number; other fields are taken as typed, to be checked by the caller.
  DigitEntry Parse(std::string_view entry) const;
};

// c2 "-" c3 "-" c4, typed "0-0-0".
inline constexpr DigitFormat kThreeDigits = {"0-0-0", {{{2, 1}, {3, 1}, {4, 1}}}, 3};
// c1 "-" c2 "-" c3, typed "0-0-0".
inline constexpr DigitFormat kThreeDigitsLeading = {"0-0-0", {{{1, 1}, {2, 1}, {3, 1}}}, 3};
// c3 "-" c4, typed "0-0".
inline constexpr DigitFormat kTwoDigits = {"0-0", {{{3, 1}, {4, 1}}}, 2};
// c1 "-" c2 "-" c3 "-" c4, typed "0-0-0-0".
inline constexpr DigitFormat kFourDigits = {"0-0-0-0", {{{1, 1}, {2, 1}, {3, 1}, {4, 1}}}, 4};
// c1 c2 "-" c3 c4, typed "00-00".
inline constexpr DigitFormat kTwoPairs = {"00-00", {{{1, 2}, {3, 2}}}, 2};
// c2 c3 read as hexadecimal, in decimal, "-", c4; typed "00-0".
inline constexpr DigitFormat kNumberAndDigit = {"00-0", {{{2, 2, true}, {4, 1}}}, 2};

// Every digit format, for checks that go over them all.
inline constexpr std::array<const DigitFormat*, 6> kDigitFormats = {
    &kThreeDigits, &kThreeDigitsLeading, &kTwoDigits, &kFourDigits, &kTwoPairs, &kNumberAndDigit};

}  // namespace qalt
