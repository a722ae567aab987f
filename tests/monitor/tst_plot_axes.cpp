// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <optional>
#include <vector>

#include "monitor/plot_axes.h"

// QTest carries column values inside QVariant, and these declarations let the rows below hold a
// scaling, a list of traces and a list of axes. They have to stand at global scope, before the
// first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(qalt::AxisScaling)
Q_DECLARE_METATYPE(std::vector<qalt::TraceForAxes>)
Q_DECLARE_METATYPE(std::vector<qalt::PlannedAxis>)

namespace qalt {

// Checks the axis arithmetic at two levels: niceRange pins the rounding of a bare interval, and
// axesOfTraces pins what PlanAxes makes of traces, a scaling and the axes planned before. QTest
// runs the slot ending in _data first and then calls its partner once per row, so a new case is
// just a new row.
class TestPlotAxes : public QObject {
  Q_OBJECT

 private slots:
  void niceRange_data();
  void niceRange();
  void axesOfTraces_data();
  void axesOfTraces();
};

namespace {

TraceForAxes Trace(const char* name, const char* unit, double low, double high,
                   bool visible = true) {
  return {name, unit, visible, ValueSpan{low, high}};
}

TraceForAxes Empty(const char* name, const char* unit) {
  // No span at all, unlike a Trace whose low equals its high: that one has points, lies flat and
  // gets room around its value.
  return {name, unit, true, std::nullopt};
}

PlannedAxis Axis(const char* title, std::vector<std::size_t> traces, double low, double high,
                 int ticks) {
  // No decimals are given here and axesOfTraces compares none; niceRange covers them.
  return {title, std::move(traces), {low, high, ticks}};
}

// The "Pulse" page as the demo drive shows it: a position of a million pulses, a command close
// to it, a frequency, and a position error of tens of pulses.
std::vector<TraceForAxes> PulsePage(bool frequencyVisible = true, bool errorVisible = true) {
  // The three Pulse traces together span -20 to 1000020, so the error's 50 pulses are a sliver of
  // a shared axis. The flags hide a trace without taking it out of the list, which keeps the
  // positions of the others.
  return {Trace("Position feedback", "Pulse", 0, 1e6),
          Trace("Position command", "Pulse", 20, 1e6 + 20),
          Trace("Position command frequency", "Hz", 0, 50, frequencyVisible),
          Trace("Position error", "Pulse", -20, 30, errorVisible)};
}

}  // namespace

void TestPlotAxes::niceRange_data() {
  QTest::addColumn<double>("low");
  QTest::addColumn<double>("high");
  QTest::addColumn<double>("niceLow");
  QTest::addColumn<double>("niceHigh");
  QTest::addColumn<int>("ticks");
  QTest::addColumn<int>("decimals");
  // The ticks include the marks at both ends, so the step is (niceHigh - niceLow) / (ticks - 1):
  // here 1 / 4 = 0.25, which needs two decimals. In these rows both bounds are multiples of the
  // step.
  QTest::newRow("step of 0.25") << 0.0 << 1.0 << 0.0 << 1.0 << 5 << 2;
  QTest::newRow("step of 2 x 10") << -25.0 << 35.0 << -40.0 << 40.0 << 5 << 0;
  QTest::newRow("step of 2.5 x 10") << 3.0 << 97.0 << 0.0 << 100.0 << 5 << 0;
  QTest::newRow("step of 5 x 10^5") << -100020.0 << 1100000.0 << -500000.0 << 1500000.0 << 5 << 0;
  QTest::newRow("step of 0.01") << 0.012 << 0.051 << 0.01 << 0.06 << 6 << 2;
  QTest::newRow("step of 0.5") << -1.3 << 0.4 << -1.5 << 0.5 << 5 << 1;
  // A zero width gives no step to work from, so the high end moves up by one to 1.5 while the low
  // end stays.
  QTest::newRow("empty range gets one unit") << 0.5 << 0.5 << 0.5 << 1.5 << 5 << 2;
}

void TestPlotAxes::niceRange() {
  QFETCH(double, low);
  QFETCH(double, high);
  const AxisRange range = NiceRange(low, high);
  // QTEST compares doubles with a relative tolerance, which shrinks to nothing at 0, so a row that
  // expects a bound of 0 needs exactly 0.
  QTEST(range.low, "niceLow");
  QTEST(range.high, "niceHigh");
  QTEST(range.ticks, "ticks");
  QTEST(range.decimals, "decimals");
}

void TestPlotAxes::axesOfTraces_data() {
  QTest::addColumn<AxisScaling>("scaling");
  QTest::addColumn<std::vector<TraceForAxes>>("traces");
  QTest::addColumn<std::vector<PlannedAxis>>("previous");
  QTest::addColumn<std::vector<PlannedAxis>>("expected");

  // The fit leaves a margin: the frequency runs from 0 to 50, yet its axis starts at -20 and ends
  // at 60.
  QTest::newRow("one axis per unit, the error flat beside the feedback")
      << AxisScaling::PerUnit << PulsePage() << std::vector<PlannedAxis>{}
      << std::vector<PlannedAxis>{Axis("Pulse", {0, 1, 3}, -500000, 1500000, 5),
                                  Axis("Hz", {2}, -20, 60, 5)};
  QTest::newRow("each trace fitted, the error on a scale of its own")
      << AxisScaling::PerTrace << PulsePage() << std::vector<PlannedAxis>{}
      << std::vector<PlannedAxis>{Axis("Position feedback [Pulse]", {0}, -500000, 1500000, 5),
                                  Axis("Position command [Pulse]", {1}, -500000, 1500000, 5),
                                  Axis("Position command frequency [Hz]", {2}, -20, 60, 5),
                                  Axis("Position error [Pulse]", {3}, -40, 40, 5)};
  // The numbers in an axis are positions in the whole trace list, hidden traces included: with
  // trace 2 hidden, the error is still 3.
  QTest::newRow("a hidden trace's own axis goes")
      << AxisScaling::PerUnit << PulsePage(false) << std::vector<PlannedAxis>{}
      << std::vector<PlannedAxis>{Axis("Pulse", {0, 1, 3}, -500000, 1500000, 5)};
  QTest::newRow("a shared axis stays for the traces still shown")
      << AxisScaling::PerUnit << PulsePage(true, false) << std::vector<PlannedAxis>{}
      << std::vector<PlannedAxis>{Axis("Pulse", {0, 1}, -500000, 1500000, 5),
                                  Axis("Hz", {2}, -20, 60, 5)};
  QTest::newRow("a hidden trace's axis goes when fitted one by one")
      << AxisScaling::PerTrace << PulsePage(true, false) << std::vector<PlannedAxis>{}
      << std::vector<PlannedAxis>{Axis("Position feedback [Pulse]", {0}, -500000, 1500000, 5),
                                  Axis("Position command [Pulse]", {1}, -500000, 1500000, 5),
                                  Axis("Position command frequency [Hz]", {2}, -20, 60, 5)};
  // The trace lies inside the previous range and fills 35 of its 80 units, more than a third, so
  // the old scale stays.
  QTest::newRow("range kept while the trace moves within it")
      << AxisScaling::PerUnit << std::vector<TraceForAxes>{Trace("Speed", "RPM", -10, 25)}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, -40, 40, 5)}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, -40, 40, 5)};
  QTest::newRow("range refitted when a trace leaves it")
      << AxisScaling::PerUnit << std::vector<TraceForAxes>{Trace("Speed", "RPM", -10, 50)}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, -40, 40, 5)}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, -20, 60, 5)};
  // The trace fills 10 of 2000 units, so the old range is dropped although the trace never left
  // it.
  QTest::newRow("range refitted when the traces fill under a third of it")
      << AxisScaling::PerUnit << std::vector<TraceForAxes>{Trace("Speed", "RPM", 0, 10)}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, -1000, 1000, 5)}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, -5, 15, 5)};
  QTest::newRow("another unit's range is not taken over")
      << AxisScaling::PerUnit << std::vector<TraceForAxes>{Trace("BUSV", "V", 300, 310)}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, 0, 400, 5)}
      << std::vector<PlannedAxis>{Axis("V", {0}, 295, 315, 5)};
  QTest::newRow("a flat trace gets room either side")
      << AxisScaling::PerUnit << std::vector<TraceForAxes>{Trace("Position error", "Pulse", 0, 0)}
      << std::vector<PlannedAxis>{} << std::vector<PlannedAxis>{Axis("Pulse", {0}, -1, 1, 5)};
  // Only the RPM axis has a predecessor to take a range from; the new A axis falls back to 0 to 1.
  QTest::newRow("no points yet: the range it had, or 0 to 1")
      << AxisScaling::PerUnit
      << std::vector<TraceForAxes>{Empty("Speed", "RPM"), Empty("Current", "A")}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, -40, 40, 5)}
      << std::vector<PlannedAxis>{Axis("RPM", {0}, -40, 40, 5), Axis("A", {1}, 0, 1, 5)};
}

void TestPlotAxes::axesOfTraces() {
  QFETCH(AxisScaling, scaling);
  QFETCH(std::vector<TraceForAxes>, traces);
  QFETCH(std::vector<PlannedAxis>, previous);
  QFETCH(std::vector<PlannedAxis>, expected);

  const std::vector<PlannedAxis> axes = PlanAxes(traces, scaling, previous);

  // A failed QCOMPARE returns from the slot, so the loop below cannot index past the end of the
  // shorter list.
  QCOMPARE(axes.size(), expected.size());
  for (std::size_t a = 0; a < axes.size(); ++a) {
    QCOMPARE(axes[a].title, expected[a].title);
    QCOMPARE(axes[a].traces, expected[a].traces);
    QCOMPARE(axes[a].range.low, expected[a].range.low);
    QCOMPARE(axes[a].range.high, expected[a].range.high);
    QCOMPARE(axes[a].range.ticks, expected[a].range.ticks);
  }
}

}  // namespace qalt

QTEST_APPLESS_MAIN(qalt::TestPlotAxes)
#include "tst_plot_axes.moc"
