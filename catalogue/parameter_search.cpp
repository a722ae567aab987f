// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/parameter_search.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

std::string LowerLatin(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool RowHolds(const CatalogueRow& row, const std::string& lowerQuery) {
  const std::string name = ParameterName(row.number);
  for (const std::string_view text : {std::string_view(name), row.english, row.chinese}) {
    if (LowerLatin(text).find(lowerQuery) != std::string::npos) return true;
  }
  return false;
}

bool Shown(std::span<const int> sheets, int sheet) {
  return std::find(sheets.begin(), sheets.end(), sheet) != sheets.end();
}

// Why a parameter asked for by number has no row among the sheets shown.
std::string WhyNotShown(std::uint16_t number, std::span<const int> sheets) {
  const std::string name = ParameterName(number);
  if (!HasSlot(number)) return "There is no parameter " + name + ".";
  if (!FindRow(number)) return name + " is kept by the drive but shown on no sheet.";
  if (!Shown(sheets, SheetOf(number))) {
    return name + " is on sheet " + SheetCaption(SheetOf(number)) +
           ", which this drive model does not show.";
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
  query = Trimmed(query);
  if (query.empty()) return search;
  if (const std::optional<std::uint16_t> number = ParseParameterName(query)) {
    search.notFound = WhyNotShown(*number, sheets);
    if (search.notFound.empty()) search.matches.push_back(PlaceOf(*number, SheetOf(*number)));
    return search;
  }
  const std::string lowerQuery = LowerLatin(query);
  bool elsewhere = false;
  for (const int sheet : ParameterSheets()) {
    for (const CatalogueRow& row : SheetRows(sheet)) {
      if (RowHolds(row, lowerQuery)) elsewhere = elsewhere || !Shown(sheets, sheet);
    }
  }
  for (const int sheet : sheets) {
    const std::span<const CatalogueRow> rows = SheetRows(sheet);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (RowHolds(rows[i], lowerQuery)) {
        search.matches.push_back({rows[i].number, sheet, static_cast<int>(i) + 1});
      }
    }
  }
  if (search.matches.empty()) {
    search.notFound = "No parameter matches \"" + std::string(query) + "\"" +
                      (elsewhere ? " on the sheets this drive model shows." : ".");
  }
  return search;
}

}  // namespace qalt
