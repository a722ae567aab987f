// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <vector>

#include "core/clock.h"
#include "core/delay.h"

using namespace std::chrono_literals;

namespace qalt {

class TestDelay : public QObject {
  Q_OBJECT

 private slots:
  void waitsLongerThanTheGivenTime_data();
  void waitsLongerThanTheGivenTime();
  void sleepsAgainForWhatIsLeftAfterAnEarlyWakeUp();
  void survivesAWrapOfTheTickCount();
};

void TestDelay::waitsLongerThanTheGivenTime_data() {
  QTest::addColumn<int>("milliseconds");
  QTest::newRow("zero still waits for one tick") << 0;
  QTest::newRow("write pause") << 10;
  QTest::newRow("probe wait") << 40;
}

// The wait returns once more than the given time has passed on the tick count, never sooner.
void TestDelay::waitsLongerThanTheGivenTime() {
  QFETCH(int, milliseconds);
  ManualClock clock;
  Delay delay(clock);
  const std::uint32_t start = clock.TickCount();
  delay(static_cast<std::uint32_t>(milliseconds));
  const std::uint32_t waited = clock.TickCount() - start;
  QVERIFY(waited > static_cast<std::uint32_t>(milliseconds));
  QVERIFY(waited <= static_cast<std::uint32_t>(milliseconds) + 1);
}

// A clock that wakes 3 ms into every sleep, as a sleep cut short would.
class EarlyWakingClock final : public Clock {
 public:
  TimePoint Now() override { return time_.Now(); }
  void SleepUntil(TimePoint deadline) override {
    asked.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Now()));
    time_.Advance(3ms);
  }
  std::vector<std::chrono::milliseconds> asked;

 private:
  ManualClock time_;
};

// A sleep that ends early does not end the wait: it sleeps again for what is left, each time
// for less, and never returns before the time has passed.
void TestDelay::sleepsAgainForWhatIsLeftAfterAnEarlyWakeUp() {
  EarlyWakingClock clock;
  Delay delay(clock);
  delay(10);
  QVERIFY(clock.asked.size() >= 3);
  QCOMPARE(clock.asked.front(), 11ms);
  for (std::size_t i = 1; i < clock.asked.size(); ++i) QVERIFY(clock.asked[i] < clock.asked[i - 1]);
  QVERIFY(clock.TickCount() > 10u);
}

// A tick count that wraps around 2^32 in the middle of the wait neither ends it early nor
// makes it last for ever.
void TestDelay::survivesAWrapOfTheTickCount() {
  ManualClock clock(Clock::TimePoint{std::chrono::milliseconds(0xFFFFFFFFull - 4)});
  const auto before = clock.Now();
  Delay delay(clock);
  delay(20);
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - before);
  QVERIFY(waited > 20ms);
  QVERIFY(waited <= 21ms);
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestDelay)
#include "tst_delay.moc"
