// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/translatable.h"
#include "values/parameter_number.h"

namespace qalt {

// The online monitor's pages in tab order, by caption. The window's tabs show the captions in the
// window's language; the command line names a page by its English caption in lower case. What a
// page polls and shows is its rows' (kMonitorRows below).
inline constexpr auto kMonitorPageCaptions = std::to_array<std::string_view>({
    QALT_TRANSLATABLE("CoreText", "Motor"),
    QALT_TRANSLATABLE("CoreText", "Pulse"),
    QALT_TRANSLATABLE("CoreText", "Advance"),
});

inline constexpr int kMonitorPageCount = static_cast<int>(kMonitorPageCaptions.size());

// How a monitor row shows its item.
enum class MonitorForm {
  Integer,  // the signed word in decimal
  Scaled,   // scale times the signed word, with a fixed number of decimals
  Wide32,   // two items, high word first, as one signed 32-bit number
};

// One row of a monitor page. The window shows its name and unit in its own language; CSV files
// and the command line keep the English.
struct MonitorRow {
  int page;
  std::string_view name;
  MonitorForm form;
  int item;     // the item, or the high word of a 32-bit pair
  int lowItem;  // the low word of a 32-bit pair
  double scale;
  int decimals;
  std::string_view unit;
};

// The rows of every page, page after page, each page's in the order it shows them.
inline constexpr auto kMonitorRows = std::to_array<MonitorRow>({
    {0, QALT_TRANSLATABLE("CoreText", "Speed"), MonitorForm::Integer, 0, -1, 1, 0, "RPM"},
    {0, QALT_TRANSLATABLE("CoreText", "Current"), MonitorForm::Scaled, 1, -1, 0.1, 1, "A"},
    {0, QALT_TRANSLATABLE("CoreText", "Speed command"), MonitorForm::Scaled, 2, -1, 0.01, 2, "V"},
    {0, QALT_TRANSLATABLE("CoreText", "Torque command"), MonitorForm::Scaled, 3, -1, 0.01, 2, "V"},
    {1, QALT_TRANSLATABLE("CoreText", "Position feedback"), MonitorForm::Wide32, 4, 5, 1, 0,
     QALT_TRANSLATABLE("CoreText", "Pulse")},
    {1, QALT_TRANSLATABLE("CoreText", "Position command without gear"), MonitorForm::Wide32, 6, 7,
     1, 0, QALT_TRANSLATABLE("CoreText", "Pulse")},
    {1, QALT_TRANSLATABLE("CoreText", "Position command with gear"), MonitorForm::Wide32, 8, 9, 1,
     0, QALT_TRANSLATABLE("CoreText", "Pulse")},
    {1, QALT_TRANSLATABLE("CoreText", "Position command frequency"), MonitorForm::Scaled, 10, -1,
     0.1, 1, "Hz"},
    {1, QALT_TRANSLATABLE("CoreText", "Position error"), MonitorForm::Integer, 11, -1, 1, 0,
     QALT_TRANSLATABLE("CoreText", "Pulse")},
    {2, QALT_TRANSLATABLE("CoreText", "Load"), MonitorForm::Integer, 12, -1, 1, 0, "%"},
    {2, QALT_TRANSLATABLE("CoreText", "Encoder pulse"), MonitorForm::Integer, 13, -1, 1, 0,
     QALT_TRANSLATABLE("CoreText", "Pulse")},
    {2, QALT_TRANSLATABLE("CoreText", "BUSV"), MonitorForm::Integer, 14, -1, 1, 0, "V"},
    {2, QALT_TRANSLATABLE("CoreText", "Electrical angle of rotor"), MonitorForm::Scaled, 15, -1,
     0.1, 1, QALT_TRANSLATABLE("CoreText", "Degree")},
});

// A page of the online monitor as its rows make it: the items its poll reads in ascending order,
// and the ones whose text is also kept as a signed number, those the rows show as one word.
struct MonitorPageItems {
  std::string_view caption;
  int firstItem;
  int lastItem;
  int firstDecoded;  // items firstDecoded..lastItem are decoded
};

// The items of the page's rows: from the lowest to the highest, decoded from the first that a row
// shows as one word.
constexpr MonitorPageItems MonitorPageItemsOf(int page) {
  MonitorPageItems items{kMonitorPageCaptions[static_cast<std::size_t>(page)], kMonitorItemCount,
                         -1, kMonitorItemCount};
  for (const MonitorRow& row : kMonitorRows) {
    if (row.page != page) continue;
    const bool wide = row.form == MonitorForm::Wide32;
    for (const int item : {row.item, wide ? row.lowItem : row.item}) {
      items.firstItem = std::min(items.firstItem, item);
      items.lastItem = std::max(items.lastItem, item);
      if (!wide) items.firstDecoded = std::min(items.firstDecoded, item);
    }
  }
  items.firstDecoded = std::min(items.firstDecoded, items.lastItem + 1);
  return items;
}

inline constexpr auto kMonitorPages = [] {
  std::array<MonitorPageItems, kMonitorPageCaptions.size()> pages{};
  for (int page = 0; page < kMonitorPageCount; ++page) {
    pages[static_cast<std::size_t>(page)] = MonitorPageItemsOf(page);
  }
  return pages;
}();

// Whether the rows make pages the poll reads as the rows show them: each page's rows together in
// page order, every page with rows and no row without a page; the items of a page each shown by one
// row, without gaps, and those of 32-bit rows, not decoded, before those shown as one word.
constexpr bool MonitorRowsMakeTheirPages() {
  int lastPage = 0;
  for (const MonitorRow& row : kMonitorRows) {
    if (row.page < lastPage || row.page > lastPage + 1 || row.page >= kMonitorPageCount) {
      return false;
    }
    lastPage = row.page;
  }
  if (lastPage != kMonitorPageCount - 1) return false;
  for (const MonitorPageItems& items : kMonitorPages) {
    if (items.firstItem > items.lastItem) return false;  // a page without rows
    if (items.firstItem < 0 || items.lastItem >= kMonitorItemCount) return false;
  }
  for (int page = 0; page < kMonitorPageCount; ++page) {
    const MonitorPageItems& items = kMonitorPages[static_cast<std::size_t>(page)];
    for (int item = items.firstItem; item <= items.lastItem; ++item) {
      int shownBy = 0;
      for (const MonitorRow& row : kMonitorRows) {
        if (row.page != page) continue;
        const bool wide = row.form == MonitorForm::Wide32;
        if (row.item != item && !(wide && row.lowItem == item)) continue;
        ++shownBy;
        if (wide == (item >= items.firstDecoded)) return false;
      }
      if (shownBy != 1) return false;
    }
  }
  return true;
}
static_assert(MonitorRowsMakeTheirPages(),
              "each page's rows together and in page order, every item of a page on one row, "
              "the 32-bit rows' items first");

// The rows of a page; nothing for a number that is no page.
std::span<const MonitorRow> MonitorRows(int page);

// The page's name on the command line: its caption in lower case ("motor"); empty for no page.
std::string MonitorPageOptionName(int page);

// The page a command-line name stands for; nothing when no page has that name.
std::optional<int> MonitorPageNamed(std::string_view name);

}  // namespace qalt
