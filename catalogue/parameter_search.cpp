// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/parameter_search.h"

#include <algorithm>
#include <optional>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/simplified_chinese.h"
#include "core/translatable.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

// Reads UTF-8 one code point at a time; a broken sequence reads as its single bytes, which
// match only themselves.
std::u32string Decoded(std::string_view text) {
  std::u32string decoded;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80         ? 1
                               : lead >> 5 == 0x6  ? 2
                               : lead >> 4 == 0xE  ? 3
                               : lead >> 3 == 0x1E ? 4
                                                   : 0;
    bool whole = length != 0 && i + length <= text.size();
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      whole = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    decoded += whole ? c : lead;
    i += whole ? length : 1;
  }
  return decoded;
}

// The form a query and a description are compared in: Latin letters in lower case, full-width
// letters, digits and spaces (as a Chinese input method types them) as their plain forms, and
// Chinese characters in their Simplified form, so that either script finds a description.
std::u32string Folded(std::string_view text) {
  std::u32string folded = Decoded(text);
  for (char32_t& c : folded) {
    if (c >= U'\xFF01' && c <= U'\xFF5E') c = c - U'\xFF01' + U'!';
    if (c == U'\x3000') c = U' ';
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
    const auto* form = std::lower_bound(
        kSimplifiedForms.begin(), kSimplifiedForms.end(), c,
        [](const SimplifiedForm& entry, char32_t key) { return entry.traditional < key; });
    if (form != kSimplifiedForms.end() && form->traditional == c) c = form->simplified;
  }
  return folded;
}

// The query as typed, without the blanks around it (the ideographic one too), for messages.
std::string_view TrimmedText(std::string_view text) {
  constexpr std::string_view kIdeographicSpace = "\u3000";
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    for (const std::string_view blank :
         {std::string_view(" "), std::string_view("\t"), kIdeographicSpace}) {
      if (text.starts_with(blank)) text.remove_prefix(blank.size()), trimmed = true;
      if (text.ends_with(blank)) text.remove_suffix(blank.size()), trimmed = true;
    }
  }
  return text;
}

std::u32string_view Trimmed(std::u32string_view text) {
  while (!text.empty() && (text.front() == U' ' || text.front() == U'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == U' ' || text.back() == U'\t')) text.remove_suffix(1);
  return text;
}

// A query in a parameter name's form, "pn312", "pn 312", "p312", "p 312" or "312" (folded, so
// "Pn312" and full-width digits too), as "pn" or nothing and its digits; nullopt for any other.
std::optional<std::u32string> AsParameterName(std::u32string_view query) {
  std::u32string prefix;
  if (query.starts_with(U"pn")) {
    query.remove_prefix(2);
  } else if (query.starts_with(U"p")) {
    query.remove_prefix(1);
  } else {
    return query.empty() || query.find_first_not_of(U"0123456789") != std::u32string_view::npos
               ? std::nullopt
               : std::optional<std::u32string>(query);
  }
  query = Trimmed(query);
  if (query.empty() || query.find_first_not_of(U"0123456789") != std::u32string_view::npos) {
    return std::nullopt;
  }
  return U"pn" + std::u32string(query);
}

bool RowHolds(const CatalogueRow& row, const std::u32string& query) {
  const std::string name = ParameterName(row.number);
  for (const std::string_view text : {std::string_view(name), row.english, row.chinese}) {
    if (Folded(text).find(query) != std::u32string::npos) return true;
  }
  return false;
}

bool Shown(std::span<const int> sheets, int sheet) {
  return std::find(sheets.begin(), sheets.end(), sheet) != sheets.end();
}

// Why a parameter asked for by number has no row among the sheets shown.
CoreMessage WhyNotShown(std::uint16_t number, std::span<const int> sheets) {
  const std::string name = ParameterName(number);
  if (!HasSlot(number)) {
    return FormatMessage(QALT_TRANSLATABLE("CoreText", "There is no parameter %1."), {name});
  }
  if (!FindRow(number)) {
    return FormatMessage(
        QALT_TRANSLATABLE("CoreText", "%1 is kept by the drive but shown on no sheet."), {name});
  }
  if (!Shown(sheets, SheetOf(number))) {
    return FormatMessage(
        QALT_TRANSLATABLE("CoreText", "%1 is on sheet %2, which this drive model does not show."),
        {name, SheetCaption(SheetOf(number))});
  }
  return {};
}

SheetPlace PlaceOf(std::uint16_t number, int sheet) {
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].number == number) return {number, sheet, static_cast<int>(i) + 1};
  }
  return {number, sheet, 0};
}

}  // namespace

ParameterSearch SearchParameters(std::string_view query, std::span<const int> sheets) {
  ParameterSearch search;
  const std::u32string folded = Folded(query);
  std::u32string wanted(Trimmed(folded));
  if (wanted.empty()) return search;
  if (const std::optional<std::u32string> name = AsParameterName(wanted)) {
    wanted = *name;
    std::string ascii;
    for (const char32_t c : wanted) ascii += static_cast<char>(c);
    if (const std::optional<std::uint16_t> number = ParseParameterName(ascii)) {
      search.notFound = WhyNotShown(*number, sheets);
      if (search.notFound.empty()) search.matches.push_back(PlaceOf(*number, SheetOf(*number)));
      return search;
    }
  }
  bool elsewhere = false;
  for (const int sheet : ParameterSheets()) {
    for (const CatalogueRow& row : SheetRows(sheet)) {
      if (RowHolds(row, wanted)) elsewhere = elsewhere || !Shown(sheets, sheet);
    }
  }
  for (const int sheet : sheets) {
    const std::span<const CatalogueRow> rows = SheetRows(sheet);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (RowHolds(rows[i], wanted)) {
        search.matches.push_back({rows[i].number, sheet, static_cast<int>(i) + 1});
      }
    }
  }
  if (search.matches.empty()) {
    search.notFound = FormatMessage(
        elsewhere ? QALT_TRANSLATABLE("CoreText",
                                      "No parameter matches \"%1\" on the sheets this drive model "
                                      "shows.")
                  : QALT_TRANSLATABLE("CoreText", "No parameter matches \"%1\"."),
        {std::string(TrimmedText(query))});
  }
  return search;
}

}  // namespace qalt
