// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <algorithm>
#include <vector>

#include "monitor/trace_points.h"

namespace qalt {

// Covers the steps between stored samples and a drawn curve: picking the points of a time window,
// finding the samples around an instant, thinning points to the width of the plot and finding
// where sampling stopped. PointsBetween feeds most of them, so its index range is pinned first.
class TestTracePoints : public QObject {
  Q_OBJECT

 private slots:
  void pointsBetweenIncludeBothEnds();
  void bracketAroundAnInstant_data();
  void bracketAroundAnInstant();
  void decimationKeepsEveryColumnsExtremes();
  void decimationCopiesARangeThatFits();
  void gapsWhereTheSamplesStop_data();
  void gapsWhereTheSamplesStop();
};

namespace {

// Samples 0.2 s apart from t = 1 s, with the values given.
TracePoints Samples(std::initializer_list<double> values) {
  TracePoints points;
  double time = 1.0;
  for (const double value : values) {
    // The times are running sums of 0.2, so later ones may differ from the decimal number in the
    // last bit.
    points.push_back({time, value});
    time += 0.2;
  }
  return points;
}

}  // namespace

void TestTracePoints::pointsBetweenIncludeBothEnds() {
  const TracePoints points = Samples({10, 11, 12, 13, 14});  // at 1.0, 1.2, ... 1.8

  const PointRange inner = PointsBetween(points, 1.2, 1.6);
  QCOMPARE(inner.first, std::size_t{1});
  // The range is half open: last is one past the final point. Indices 1, 2 and 3 hold 11, 12 and
  // 13, at 1.2, 1.4 and 1.6 s.
  QCOMPARE(inner.last, std::size_t{4});
  QCOMPARE(SpanOf(points, inner)->low, 11.0);
  QCOMPARE(SpanOf(points, inner)->high, 13.0);
  QVERIFY(PointsBetween(points, 2.0, 3.0).Empty());
  // A window before the first sample selects nothing, and SpanOf then returns no value instead of
  // a span of zeros.
  QVERIFY(!SpanOf(points, PointsBetween(points, 0.0, 0.9)));
}

void TestTracePoints::bracketAroundAnInstant_data() {
  QTest::addColumn<double>("time");
  QTest::addColumn<double>("before");  // NaN: none
  QTest::addColumn<double>("after");
  QTest::addColumn<double>("nearest");
  const double none = qQNaN();
  // Values 10, 11, 12 at 1.0, 1.2, 1.4 s.
  QTest::newRow("before the first sample") << 0.5 << none << 10.0 << 10.0;
  // A sample exactly at the instant counts as the one before; the one after is strictly later, so
  // 1.2 gives 11 and 12.
  QTest::newRow("on a sample") << 1.2 << 11.0 << 12.0 << 11.0;
  QTest::newRow("between, nearer the earlier") << 1.25 << 11.0 << 12.0 << 11.0;
  QTest::newRow("between, nearer the later") << 1.35 << 11.0 << 12.0 << 12.0;
  QTest::newRow("after the last sample") << 3.0 << 12.0 << none << 12.0;
}

void TestTracePoints::bracketAroundAnInstant() {
  QFETCH(double, time);
  QFETCH(double, before);
  QFETCH(double, after);
  const Bracket bracket = BracketAt(Samples({10, 11, 12}), time);

  // Presence is checked before the value, since the NaN of a missing side is a marker in the table
  // and not a result.
  QCOMPARE(bracket.before.has_value(), !qIsNaN(before));
  if (bracket.before) QCOMPARE(bracket.before->value, before);
  QCOMPARE(bracket.after.has_value(), !qIsNaN(after));
  if (bracket.after) QCOMPARE(bracket.after->value, after);
  QTEST(bracket.Nearest(time)->value, "nearest");
  // Without samples neither side exists, and Nearest has to return nothing.
  QVERIFY(!BracketAt({}, time).Nearest(time));
}

// A spike of one sample among a thousand in a column must still be drawn, or a glitch the
// engineer is hunting disappears when the whole log is shown.
void TestTracePoints::decimationKeepsEveryColumnsExtremes() {
  TracePoints points;
  // The times run from 0 to 99.99 s, so each of the ten columns covers 10 s and about a thousand
  // samples. The spike sits at 43.21 s and the dip at 70 s, in different columns.
  for (int i = 0; i < 10000; ++i) points.push_back({i * 0.01, i == 4321 ? 500.0 : 0.0});
  points[7000].value = -80;
  std::vector<TracePoint> drawn;

  DecimateInto(points, PointsBetween(points, 0, 100), 0, 100, 10, drawn);

  // Two points per column for its lowest and highest, plus the first and last point of the range:
  // at most 22.
  QVERIFY(drawn.size() <= 2 * 10 + 2);
  QVERIFY(std::is_sorted(drawn.begin(), drawn.end(),
                         [](const TracePoint& a, const TracePoint& b) { return a.time < b.time; }));
  const auto [lowest, highest] = std::minmax_element(
      drawn.begin(), drawn.end(),
      [](const TracePoint& a, const TracePoint& b) { return a.value < b.value; });
  QCOMPARE(highest->value, 500.0);
  QCOMPARE(highest->time, points[4321].time);
  QCOMPARE(lowest->value, -80.0);
  QCOMPARE(drawn.front().time, 0.0);
  QCOMPARE(drawn.back().time, points.back().time);
}

void TestTracePoints::decimationCopiesARangeThatFits() {
  const TracePoints points = Samples({1, 5, 2, 4, 3});
  std::vector<TracePoint> drawn;

  // The window selects the four samples from 1.2 to 1.8 s. Two columns have room for two points
  // each, so all four come through in order, including the 2 and 4 in the middle.
  DecimateInto(points, PointsBetween(points, 1.2, 2.0), 1.2, 2.0, 2, drawn);

  QCOMPARE(drawn.size(), std::size_t{4});
  QCOMPARE(drawn.front().value, 5.0);
  QCOMPARE(drawn.back().value, 3.0);
}

// Samples at the given times; the value does not matter.
TracePoints At(std::initializer_list<double> times) {
  TracePoints points;
  for (const double time : times) points.push_back({time, 0});
  return points;
}

void TestTracePoints::gapsWhereTheSamplesStop_data() {
  QTest::addColumn<double>("from");
  QTest::addColumn<double>("to");
  QTest::addColumn<std::vector<TimeSpan>>("gaps");
  QTest::newRow("none in the window") << 0.0 << 1.0 << std::vector<TimeSpan>{};
  QTest::newRow("inside") << 0.0 << 20.0 << std::vector<TimeSpan>{{1.2, 4.0}, {4.4, 9.0}};
  // The first sample in the window is at 4.0, yet the gap is reported from 1.2: the sample just
  // before the range counts too, and the gap is not cut to the window.
  QTest::newRow("begins before the window")
      << 3.0 << 20.0 << std::vector<TimeSpan>{{1.2, 4.0}, {4.4, 9.0}};
  QTest::newRow("ends after the window")
      << 0.0 << 5.0 << std::vector<TimeSpan>{{1.2, 4.0}, {4.4, 9.0}};
  // No sample lies between 5 and 8 s. GapsIn sees just the index range and not the window, so even
  // an empty range has to say where in the list it falls.
  QTest::newRow("the window inside a gap") << 5.0 << 8.0 << std::vector<TimeSpan>{{4.4, 9.0}};
}

void TestTracePoints::gapsWhereTheSamplesStop() {
  QFETCH(double, from);
  QFETCH(double, to);
  QFETCH(std::vector<TimeSpan>, gaps);
  // Five samples a second, then nothing for almost 3 s, then two, then 4.6 s without.
  const TracePoints points = At({0.0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 4.0, 4.2, 4.4, 9.0, 9.2});
  // The last argument is the longest pause in seconds that is no gap: the usual 0.2 s passes,
  // while 2.8 s and 4.6 s are reported.
  QCOMPARE(GapsIn(points, PointsBetween(points, from, to), 1.0), gaps);
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestTracePoints)
#include "tst_trace_points.moc"
