// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <vector>

#include "catalogue/text_grid.h"
#include "monitor/monitor_page_fill.h"
#include "monitor/monitor_poll.h"
#include "monitor/sample_log.h"
#include "support/sim_link_rig.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Copies the grid's rows, heading included, into plain vectors so that two grids can be compared
// by content in one step.
std::vector<std::vector<std::string>> RowsOf(const TextGrid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < grid.RowCount(); ++row) rows.push_back(grid.Row(row));
  return rows;
}

}  // namespace

class TestMonitorPoll : public QObject {
  Q_OBJECT

 private slots:
  void pageReadsItsItems_data();
  void pageReadsItsItems();
  void pageReadsWhatItsRowsShow_data();
  void pageReadsWhatItsRowsShow();
  void pollAndStoreShowThePageAlike_data();
  void pollAndStoreShowThePageAlike();
  void unreadableTextsDoNotStopThePoll();
  void otherPageReadsNothing();
};

// On the Pulse page items 4 to 9 are halves of 32-bit values, so they are read as texts but not
// decoded singly; decoding starts at item 10. The other two pages decode from their first item.
void TestMonitorPoll::pageReadsItsItems_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("last");
  QTest::addColumn<int>("firstDecoded");
  QTest::newRow("Motor") << 0 << 0 << 3 << 0;
  QTest::newRow("Pulse") << 1 << 4 << 11 << 10;
  QTest::newRow("Advance") << 2 << 12 << 15 << 12;
}

// The poll reads the page's items and decodes those the page says; kept in the store, the items
// not decoded keep their last words.
void TestMonitorPoll::pageReadsItsItems() {
  QFETCH(int, page);
  QFETCH(int, first);
  QFETCH(int, last);
  QFETCH(int, firstDecoded);
  test::SimLinkRig rig;
  rig.state.EnterMonitorMode();
  rig.clock.Advance(std::chrono::seconds(2));  // the simulated motor is moving by now
  // A marker value: a word that still holds 12345 after the poll was not written by it.
  rig.store.MonitorWords.fill(12345);

  const MonitorPoll poll = PollMonitorPage(rig.link, page);
  StoreMonitorPoll(poll, rig.store);

  QCOMPARE(poll.page, page);
  // One request for each item of the page and none besides: the Pulse page takes 11 - 4 + 1 = 8.
  QCOMPARE(int(rig.drive.ReadRequests()), last - first + 1);
  // The loop runs over the items of every page, so it also proves that items outside the polled
  // page stay empty. With Pulse, item 3 has no text, item 4 has a text but keeps 12345, and item
  // 10 has both text and word.
  for (int item = 0; item < kMonitorItemCount; ++item) {
    const auto index = static_cast<std::size_t>(item);
    const bool read = item >= first && item <= last;
    const bool decoded = read && item >= firstDecoded;
    QCOMPARE(poll.texts[index].size(), read ? std::size_t{4} : std::size_t{0});
    QCOMPARE(rig.store.MonitorText(item), poll.texts[index]);
    QCOMPARE(poll.words[index].has_value(), decoded);
    const std::int16_t word = rig.store.MonitorWords[index];
    if (decoded) {
      // QCOMPARE leaves the function when it fails, so the check of has_value() above guarantees a
      // word to dereference here.
      QCOMPARE(*poll.words[index], ValueTextToSigned(poll.texts[index]));
      QCOMPARE(word, *poll.words[index]);
    } else {
      QCOMPARE(word, std::int16_t{12345});
    }
  }
}

void TestMonitorPoll::pageReadsWhatItsRowsShow_data() {
  QTest::addColumn<int>("page");
  for (int page = 0; page < kMonitorPageCount; ++page) {
    QTest::newRow(kMonitorPageCaptions[std::size_t(page)].data()) << page;
  }
}

// A page's poll reads the items its rows show, each once and no other, and keeps as a word each
// item a row shows as one word: the halves of a 32-bit row are read as texts only.
void TestMonitorPoll::pageReadsWhatItsRowsShow() {
  QFETCH(int, page);
  std::vector<int> shown;
  std::vector<int> words;
  for (const MonitorRow& row : MonitorRows(page)) {
    shown.push_back(row.item);
    if (row.form == MonitorForm::Wide32) {
      shown.push_back(row.lowItem);
    } else {
      words.push_back(row.item);
    }
  }
  std::sort(shown.begin(), shown.end());
  std::sort(words.begin(), words.end());
  test::SimLinkRig rig;
  rig.state.EnterMonitorMode();

  const MonitorPoll poll = PollMonitorPage(rig.link, page);

  std::vector<int> read;
  std::vector<int> decoded;
  for (int item = 0; item < kMonitorItemCount; ++item) {
    if (!poll.texts[std::size_t(item)].empty()) read.push_back(item);
    if (poll.words[std::size_t(item)]) decoded.push_back(item);
  }
  QCOMPARE(read, shown);
  QCOMPARE(decoded, words);
  QCOMPARE(int(rig.drive.ReadRequests()), int(shown.size()));
}

void TestMonitorPoll::pollAndStoreShowThePageAlike_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("garbageEveryNth");
  for (int page = 0; page < kMonitorPageCount; ++page) {
    QTest::addRow("page %d", page) << page << 0;
    QTest::addRow("page %d, every third reply garbled", page) << page << 3;
  }
}

// The grid and the plot of the window show the page from the store the poll went into; qaltctl
// from the poll itself. Both show the same.
void TestMonitorPoll::pollAndStoreShowThePageAlike() {
  QFETCH(int, page);
  QFETCH(int, garbageEveryNth);
  test::SimLinkRig rig;
  rig.state.EnterMonitorMode();
  rig.clock.Advance(std::chrono::seconds(2));
  rig.drive.Faults().garbageEveryNth = garbageEveryNth;
  // What an earlier poll left: the same page read once before.
  StoreMonitorPoll(PollMonitorPage(rig.link, page), rig.store);
  rig.clock.Advance(std::chrono::milliseconds(200));

  const MonitorPoll poll = PollMonitorPage(rig.link, page);
  StoreMonitorPoll(poll, rig.store);

  TextGrid fromPoll;
  TextGrid fromStore;
  QCOMPARE(FillMonitorPage(poll, ',', fromPoll), FillMonitorPage(page, rig.store, ',', fromStore));
  QCOMPARE(RowsOf(fromPoll), RowsOf(fromStore));
  QCOMPARE(TakeSample(poll, 200).values, TakeSample(page, 200, rig.store).values);
}

void TestMonitorPoll::unreadableTextsDoNotStopThePoll() {
  test::SimLinkRig rig;
  rig.state.EnterMonitorMode();
  rig.drive.Faults().garbageEveryNth = 1;
  rig.store.MonitorWords.fill(12345);

  const MonitorPoll poll = PollMonitorPage(rig.link, 0);
  StoreMonitorPoll(poll, rig.store);

  // Each item asked for on every request a read may send, none answered readably.
  QCOMPARE(rig.drive.ReadRequests(), std::size_t(4 * (1 + rig.link.Timeouts().readResends)));
  TextGrid grid;
  const std::vector<std::string> unreadable = FillMonitorPage(poll, '.', grid);
  QCOMPARE(unreadable.size(), std::size_t{4});
  for (int item = 0; item < 4; ++item) {
    const auto index = static_cast<std::size_t>(item);
    QVERIFY(!poll.words[index]);
    QCOMPARE(grid.Cell(1, item + 1), poll.texts[index]);
    QCOMPARE(rig.store.MonitorWords[index], std::int16_t{12345});
  }
  for (const std::optional<double>& value : TakeSample(poll, 0).values) QVERIFY(!value);
}

void TestMonitorPoll::otherPageReadsNothing() {
  test::SimLinkRig rig;
  rig.state.EnterMonitorMode();
  rig.store.StoreMonitorText(0, "0001", MonitorReading::Decode);

  const MonitorPoll poll = PollMonitorPage(rig.link, kMonitorPageCount);
  StoreMonitorPoll(poll, rig.store);

  QCOMPARE(rig.drive.ReadRequests(), std::size_t{0});
  QCOMPARE(rig.store.MonitorText(0), std::string("0001"));
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestMonitorPoll)
#include "tst_monitor_poll.moc"
