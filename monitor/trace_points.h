// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace qalt {

// One sample of one plotted quantity.
struct TracePoint {
  double time = 0;  // seconds since the monitor started
  double value = 0;
};

// A trace's samples, oldest first, in rising time.
using TracePoints = std::deque<TracePoint>;

struct ValueSpan {
  double low = 0;
  double high = 0;
};

// The points whose time lies in [from, to], as indices [first, last).
struct PointRange {
  std::size_t first = 0;
  std::size_t last = 0;
  bool Empty() const { return first >= last; }
};
PointRange PointsBetween(const TracePoints& points, double from, double to);

// The lowest and highest value within the range; none when it is empty.
std::optional<ValueSpan> SpanOf(const TracePoints& points, PointRange range);
std::optional<ValueSpan> SpanOf(const std::vector<TracePoint>& points);

// The samples either side of an instant: the last at or before it and the first after it.
struct Bracket {
  std::optional<TracePoint> before;
  std::optional<TracePoint> after;

  // The one nearer to `time`; the earlier one on a tie.
  std::optional<TracePoint> Nearest(double time) const;
};
Bracket BracketAt(const TracePoints& points, double time);

// Where the samples stop for longer than `longerThan` seconds within or at the edges of the
// range: the drive was away, or the page was not shown. Each gap runs from the last sample
// before it to the first after it.
struct TimeSpan {
  double from = 0;
  double to = 0;
  bool operator==(const TimeSpan&) const = default;
};
std::vector<TimeSpan> GapsIn(const TracePoints& points, PointRange range, double longerThan);

// The range as at most two points per column of `columns` equal slices of [from, to] (each
// slice's lowest and highest, in the order they came), and its first and last point. A range
// that fits is copied whole. A peak of one sample survives however many share its column.
void DecimateInto(const TracePoints& points, PointRange range, double from, double to, int columns,
                  std::vector<TracePoint>& out);

}  // namespace qalt
