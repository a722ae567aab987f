// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/digit_format.h"

#include <cstdio>

#include "values/conversion_error.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Character `position` (from 1) of the entry; nothing past its end.
std::string At(std::string_view entry, std::size_t position) {
  // A position past the end gives an empty string instead of reading out of bounds, so a short
  // entry leaves its last fields with less text than their width.
  return position <= entry.size() ? std::string(1, entry[position - 1]) : std::string();
}

}  // namespace

std::int32_t TypedFieldNumber(const TypedField& field) {
  // The length check catches a short entry: "5" typed where the mask gives two positions is
  // refused, while "05" passes and yields 5.
  if (field.text.size() != field.width) throw ConversionError(field.text);
  std::int32_t value = 0;
  for (const char c : field.text) {
    if (c < '0' || c > '9') throw ConversionError(field.text);
    value = value * 10 + (c - '0');
  }
  return value;
}

std::string DigitFormat::Render(const DigitGroupTexts& chars, NumberPadding padding) const {
  std::string shown;
  for (int i = 0; i < fieldCount; ++i) {
    const DigitField& field = fields[static_cast<std::size_t>(i)];
    if (i > 0) shown += '-';
    std::string text;
    for (int k = 0; k < field.charCount; ++k) {
      // firstChar counts from 1 and the array from 0, hence the -1.
      text += chars[static_cast<std::size_t>(field.firstChar - 1 + k)];
    }
    if (field.hexNumber) {
      // With kNumberAndDigit the characters 0, 0, A, 3 give "0A", which is 10, and so "10-3"; 0,
      // 0, 5, 3 give "05-3", or "5-3" without padding.
      const std::uint32_t n = ValueTextToUnsigned(text);
      text = std::to_string(n);
      if (padding == NumberPadding::TwoDigits && n <= 9) text = "0" + text;
    }
    shown += text;
  }
  return shown;
}

// Walks the mask and the entry with one shared position, so literals are skipped by place and the
// entry's own character there is not looked at. Under "00-0", "17-3" splits into 17 and 3; 17
// becomes hexadecimal 11, and the value text is "0113".
DigitEntry DigitFormat::Parse(std::string_view entry) const {
  std::array<std::string, 4> chars = {"0", "0", "0", "0"};
  DigitEntry typed;
  std::size_t position = 1;  // in the entry, from 1, following the mask
  for (int i = 0; i < fieldCount; ++i) {
    while (position <= mask.size() && mask[position - 1] != '0') ++position;
    TypedField field{{}, 0};
    for (; position <= mask.size() && mask[position - 1] == '0'; ++position) {
      field.text += At(entry, position);
      ++field.width;
    }
    const DigitField& place = fields[static_cast<std::size_t>(i)];
    const auto first = static_cast<std::size_t>(place.firstChar - 1);
    if (place.hexNumber) {
      char hex[8];
      // Zero padding fills the field's whole width, as the loop below copies charCount characters.
      // Two typed digits reach at most 99, which is 63 in hexadecimal, so two characters are
      // enough.
      std::snprintf(hex, sizeof hex, "%0*X", place.charCount,
                    static_cast<unsigned>(TypedFieldNumber(field)));
      for (std::size_t k = 0; k < std::size_t(place.charCount); ++k) chars[first + k] = hex[k];
    } else {
      // Each typed position stands for one character, blank or not.
      for (std::size_t k = 0; k < std::size_t(place.charCount); ++k) {
        // The mask loop has left position just past this field, so stepping back by its width
        // finds the field's first character.
        chars[first + k] = k < field.width ? At(entry, position - field.width + k) : std::string();
      }
    }
    typed.fields.push_back(std::move(field));
  }
  for (const std::string& c : chars) typed.valueText += c;
  return typed;
}

}  // namespace qalt
