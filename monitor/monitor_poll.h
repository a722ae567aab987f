// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/drive_link.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt {

// What one poll of a monitor page read: the text of each item as the drive sent it, and its
// signed word where the page decodes the item and the text is a number. Items the page does not
// read have no text. The grid, the plot and qaltctl all show a page from one of these.
struct MonitorPoll {
  int page = 0;
  std::array<std::string, kMonitorItemCount> texts;
  std::array<std::optional<std::int16_t>, kMonitorItemCount> words;
};

// Reads the items of a monitor page (kMonitorPages) in ascending order, one exchange each. An item
// text that is not a number does not stop the poll; the page shows it as it came. Reads nothing for
// a number that is no page. Throws what the link throws, keeping nothing of the page.
MonitorPoll PollMonitorPage(DriveLink& link, int page);

// Keeps a poll's texts in the store, where an item whose text is not a number keeps its last
// word, for the window's grid, which shows the page from the store.
void StoreMonitorPoll(const MonitorPoll& poll, ValueStore& store);

// The page's items as the store holds them, words included wherever the text is a number.
MonitorPoll MonitorPollOf(const ValueStore& store, int page);

}  // namespace qalt
