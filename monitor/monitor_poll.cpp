// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/monitor_poll.h"

#include "monitor/monitor_pages.h"
#include "values/conversion_error.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Carries monitor items from the drive to a MonitorPoll, from there to the store, and back out of
// the store as a poll. The arrays are indexed by item number, not by position on the page, so a
// row finds its text directly. A text that does not convert yields no word instead of an
// exception, which lets the rest of the page be read.
std::optional<std::int16_t> SignedWord(const std::string& text) {
  try {
    return ValueTextToSigned(text);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

bool IsPage(int page) {
  return page >= 0 && page < static_cast<int>(kMonitorPages.size());
}

}  // namespace

MonitorPoll PollMonitorPage(DriveLink& link, int page) {
  MonitorPoll poll;
  poll.page = page;
  if (!IsPage(page)) return poll;
  const MonitorPageItems& items = kMonitorPages[static_cast<std::size_t>(page)];
  for (int item = items.firstItem; item <= items.lastItem; ++item) {
    const auto index = static_cast<std::size_t>(item);
    poll.texts[index] = link.ReadMonitorItem(static_cast<std::uint16_t>(item));
    // Page 1 reads items 4 to 11 and decodes from 10; items 4 to 9 are halves of 32-bit rows.
    if (item >= items.firstDecoded) poll.words[index] = SignedWord(poll.texts[index]);
  }
  return poll;
}

void StoreMonitorPoll(const MonitorPoll& poll, ValueStore& store) {
  if (!IsPage(poll.page)) return;
  const MonitorPageItems& items = kMonitorPages[static_cast<std::size_t>(poll.page)];
  for (int item = items.firstItem; item <= items.lastItem; ++item) {
    store.StoreMonitorText(
        item, poll.texts[static_cast<std::size_t>(item)],
        item < items.firstDecoded ? MonitorReading::Keep : MonitorReading::Decode);
  }
}

MonitorPoll MonitorPollOf(const ValueStore& store, int page) {
  MonitorPoll poll;
  poll.page = page;
  for (std::size_t item = 0; item < poll.texts.size(); ++item) {
    poll.texts[item] = store.MonitorText(static_cast<int>(item));
    // The store keeps an item's last good word when a later text is unreadable, so the text is
    // tested again to keep that old word out.
    if (SignedWord(poll.texts[item])) poll.words[item] = store.MonitorWords[item];
  }
  return poll;
}

}  // namespace qalt
