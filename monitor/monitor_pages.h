// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/translatable.h"

namespace qalt {

// A page of the online monitor: the items its poll reads in ascending order, and the ones whose
// text is also kept as a signed number. The window's tabs show the captions in the window's
// language; the command line names a page by its English caption in lower case.
struct MonitorPageItems {
  std::string_view caption;
  int firstItem;
  int lastItem;
  int firstDecoded;  // items firstDecoded..lastItem are decoded
};

inline constexpr std::array<MonitorPageItems, 3> kMonitorPages = {{
    {QALT_TRANSLATABLE("CoreText", "Motor"), 0, 3, 0},
    {QALT_TRANSLATABLE("CoreText", "Pulse"), 4, 11, 10},
    {QALT_TRANSLATABLE("CoreText", "Advance"), 12, 15, 12},
}};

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

inline constexpr std::array<MonitorRow, 13> kMonitorRows = {{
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
}};

inline constexpr int kMonitorPageCount = static_cast<int>(kMonitorPages.size());

// The rows of page 0 to 2; nothing for any other page.
std::span<const MonitorRow> MonitorRows(int page);

// The page's name on the command line: its caption in lower case ("motor"); empty for no page.
std::string MonitorPageOptionName(int page);

// The page a command-line name stands for; nothing when no page has that name.
std::optional<int> MonitorPageNamed(std::string_view name);

}  // namespace qalt
