// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "sim/monitor_signals.h"

using std::chrono::milliseconds;

namespace {

// Reads the 16-bit word as two's complement: FA24 comes back as -1500, not 64036. The item must be
// one that has a word, since value() is taken without a check.
int Signed(int item, milliseconds at) {
  return static_cast<std::int16_t>(qalt::MonitorWord(item, at).value());
}

// Two items joined high word first, as the monitor's pulse page shows them.
std::int32_t Joined(int highItem, milliseconds at) {
  // Both halves stay unsigned until they are joined. A sign-extended low word would overwrite the
  // high one; this way FFFF and FFFE join to -2.
  const std::uint32_t high = qalt::MonitorWord(highItem, at).value();
  const std::uint32_t low = qalt::MonitorWord(highItem + 1, at).value();
  return static_cast<std::int32_t>(high << 16 | low);
}

}  // namespace

// Each test asks for words at chosen times and needs neither a clock nor a drive, because a word
// depends on just the item and the time passed in. QTest runs a test once for each row of the
// _data method that shares its name.
class TestMonitorSignals : public QObject {
  Q_OBJECT

 private slots:
  void speedRunsTrapezoid_data();
  void speedRunsTrapezoid();
  void itemsAgreeWithEachOther_data();
  void itemsAgreeWithEachOther();
  void positionCountsWithSpeed_data();
  void positionCountsWithSpeed();
  void onlyItems0To22_data();
  void onlyItems0To22();
};

void TestMonitorSignals::speedRunsTrapezoid_data() {
  QTest::addColumn<int>("ms");
  QTest::addColumn<int>("rpm");

  QTest::newRow("at rest on start") << 0 << 0;
  // The ramp gains 1.5 rpm per millisecond, so 500 ms give 750 and 1000 ms the full 1500.
  QTest::newRow("halfway up") << 500 << 750;
  QTest::newRow("top reached") << 1000 << 1500;
  QTest::newRow("cruising forward") << 2500 << 1500;
  QTest::newRow("reversing through zero") << 5000 << 0;
  QTest::newRow("cruising backward") << 7500 << -1500;
  QTest::newRow("slowing to a stop") << 9500 << -750;
  // The cycle lasts 10 s: 12500 ms falls on the same point as 2500 ms, and the next row on the
  // same point as 2000 ms.
  QTest::newRow("cycle repeats") << 12500 << 1500;
  QTest::newRow("after an hour") << 3600000 + 2000 << 1500;
}

void TestMonitorSignals::speedRunsTrapezoid() {
  QFETCH(int, ms);
  QFETCH(int, rpm);

  QCOMPARE(Signed(0, milliseconds(ms)), rpm);
}

void TestMonitorSignals::itemsAgreeWithEachOther_data() {
  QTest::addColumn<int>("ms");
  // The times take in rest, both directions, the zero crossing at 5000 ms and later cycles: 987654
  // ms is 7654 ms into its cycle, running backward.
  for (const int ms : {0, 400, 1700, 4300, 5000, 6100, 8800, 9900, 12345, 987654}) {
    QTest::addRow("%d ms", ms) << ms;
  }
}

void TestMonitorSignals::itemsAgreeWithEachOther() {
  QFETCH(int, ms);
  const milliseconds at(ms);

  const std::int32_t feedback = Joined(4, at);
  const std::int32_t withGear = Joined(8, at);
  const int speed = Signed(0, at);
  // The drive follows its command closely, and the gear scales the command pulses.
  QVERIFY(std::abs(withGear - feedback) <= 100);
  QCOMPARE(Signed(11, at), withGear - feedback);
  // Command pulses are whole numbers, so scaling them by the gear can miss the geared position by
  // less than one gear step.
  QVERIFY(std::abs(Joined(6, at) * qalt::kCommandGear - withGear) < qalt::kCommandGear);
  // 1500 rpm gives 25000, which still fits a signed word. The one unit of slack is for rounding.
  QVERIFY(std::abs(Signed(10, at) - speed * 100 / 6) <= 1);
  // Encoder pulse is the position within a turn, electrical angle that times the pole pairs.
  const int pulse = Signed(13, at);
  // The remainder takes the sign of the position in C++, so 10000 is added and the remainder taken
  // again: a position of -1 gives pulse 9999.
  QCOMPARE(pulse, ((feedback % 10000) + 10000) % 10000);
  const int angle = Signed(15, at);
  QVERIFY(angle >= 0 && angle < 3600);
  // Evaluated from left to right: the remainder within one electrical turn is taken first and then
  // scaled to tenths of a degree, so a remainder of 2500 gives 900.
  QCOMPARE(angle, pulse * qalt::kMotorPolePairs % 10000 * 3600 / 10000);
  QVERIFY(std::abs(Signed(14, at) - 310) <= 20);
  const int load = Signed(12, at);
  QVERIFY(load >= 0 && load <= 200);
  // Integer division cuts toward zero, and the item has to do the same for negative speeds: -750
  // gives -250.
  QCOMPARE(Signed(2, at), speed / 3);
}

void TestMonitorSignals::positionCountsWithSpeed_data() {
  QTest::addColumn<int>("ms");
  // Times spread over the cycle, with the position crossing zero, where the high word changes
  // from FFFF to 0000.
  for (const int ms : {100, 2000, 2495, 4900, 6000, 7495, 9950}) QTest::addRow("%d ms", ms) << ms;
}

void TestMonitorSignals::positionCountsWithSpeed() {
  QFETCH(int, ms);
  const milliseconds at(ms);
  const milliseconds step(10);

  // Turns per second times 10000 pulses per turn times the 10 ms step: 1500 rpm gives 2500 pulses.
  // On a ramp the speed rises by 15 rpm within the step, which adds about 12.5 pulses and explains
  // the tolerance of 15 below.
  const double expected = Signed(0, at) / 60.0 * 10000 * 0.010;
  // The words are joined before subtracting, so a step across zero stays a small difference though
  // both high and low words jump.
  const std::int32_t moved = Joined(4, at + step) - Joined(4, at);
  // Within what a 10 ms step of acceleration can add.
  QVERIFY2(std::abs(moved - expected) <= 15,
           qPrintable(QString("moved %1, expected %2").arg(moved).arg(expected)));
}

void TestMonitorSignals::onlyItems0To22_data() {
  QTest::addColumn<int>("item");
  QTest::addColumn<bool>("present");

  // The rows stand on either side of both bounds, so a range that is off by one at either end
  // fails.
  QTest::newRow("negative") << -1 << false;
  QTest::newRow("first") << 0 << true;
  QTest::newRow("last") << 22 << true;
  QTest::newRow("past the last") << 23 << false;
}

void TestMonitorSignals::onlyItems0To22() {
  QFETCH(int, item);
  QFETCH(bool, present);

  QCOMPARE(qalt::MonitorWord(item, milliseconds(1234)).has_value(), present);
}

QTEST_APPLESS_MAIN(TestMonitorSignals)
#include "tst_monitor_signals.moc"
