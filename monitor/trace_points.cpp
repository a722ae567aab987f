// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/trace_points.h"

#include <algorithm>
#include <cmath>

namespace qalt {

// Answers questions about a trace's samples: which lie in a time range, their lowest and highest
// value, the neighbours of an instant, the gaps, and a thinned copy for drawing. PointsBetween
// gives the index range that SpanOf, DecimateInto and GapsIn take. The searches are binary and
// need the points in rising time. Ranges are half open and hold indices, so they go stale once
// points are removed from the front.
PointRange PointsBetween(const TracePoints& points, double from, double to) {
  const auto first = std::lower_bound(points.begin(), points.end(), from,
                                      [](const TracePoint& p, double t) { return p.time < t; });
  const auto last = std::upper_bound(first, points.end(), to,
                                     [](double t, const TracePoint& p) { return t < p.time; });
  return {std::size_t(first - points.begin()), std::size_t(last - points.begin())};
}

namespace {

template <typename Iterator>
std::optional<ValueSpan> SpanBetween(Iterator first, Iterator last) {
  if (first == last) return std::nullopt;
  ValueSpan span{first->value, first->value};
  for (++first; first != last; ++first) {
    span.low = std::min(span.low, first->value);
    span.high = std::max(span.high, first->value);
  }
  return span;
}

}  // namespace

std::optional<ValueSpan> SpanOf(const TracePoints& points, PointRange range) {
  if (range.Empty()) return std::nullopt;
  return SpanBetween(points.begin() + std::ptrdiff_t(range.first),
                     points.begin() + std::ptrdiff_t(range.last));
}

std::optional<ValueSpan> SpanOf(const std::vector<TracePoint>& points) {
  return SpanBetween(points.begin(), points.end());
}

std::optional<TracePoint> Bracket::Nearest(double time) const {
  // With one side missing the other is returned, and with both missing, none.
  if (!before || !after) return before ? before : after;
  return time - before->time <= after->time - time ? before : after;
}

Bracket BracketAt(const TracePoints& points, double time) {
  // Finds the first sample strictly later, so one exactly at the instant counts as before: with
  // samples at 1, 2 and 4, time 2 gives 2 and 4.
  const auto after = std::upper_bound(points.begin(), points.end(), time,
                                      [](double t, const TracePoint& p) { return t < p.time; });
  Bracket bracket;
  if (after != points.end()) bracket.after = *after;
  if (after != points.begin()) bracket.before = *std::prev(after);
  return bracket;
}

void DecimateInto(const TracePoints& points, PointRange range, double from, double to, int columns,
                  std::vector<TracePoint>& out) {
  out.clear();
  if (range.Empty()) return;
  const std::size_t count = range.last - range.first;
  // Also keeps the division below from a zero width or column count. For 600 columns, 1200 points
  // are copied whole and 1201 are thinned.
  if (columns <= 0 || to <= from || count <= 2 * std::size_t(columns)) {
    out.assign(points.begin() + std::ptrdiff_t(range.first),
               points.begin() + std::ptrdiff_t(range.last));
    return;
  }
  out.reserve(2 * std::size_t(columns) + 2);
  // The ends are kept too, so that the line starts and stops where the samples do.
  std::size_t lastKept = range.first;
  out.push_back(points[range.first]);
  // Indices arrive in rising order, so comparing with the last one kept is enough to avoid
  // doubles, as when a flat slice has the same lowest and highest point.
  const auto keep = [&](std::size_t i) {
    if (i == lastKept) return;
    out.push_back(points[i]);
    lastKept = i;
  };
  const double secondsPerColumn = (to - from) / double(columns);
  const auto last = points.begin() + std::ptrdiff_t(range.last);
  auto it = points.begin() + std::ptrdiff_t(range.first);
  while (it != last) {
    // The slice of this point, then every point before the slice's end.
    const double end =
        from + (std::floor((it->time - from) / secondsPerColumn) + 1) * secondsPerColumn;
    auto lowest = it;
    auto highest = it;
    // Advances before the first test, so each round uses up at least one point whatever the
    // rounding of the slice's end. Slices without points cost no round.
    for (++it; it != last && it->time < end; ++it) {
      if (it->value < lowest->value) lowest = it;
      if (it->value > highest->value) highest = it;
    }
    const auto index = [&](auto at) { return std::size_t(at - points.begin()); };
    keep(std::min(index(lowest), index(highest)));
    keep(std::max(index(lowest), index(highest)));
  }
  keep(range.last - 1);
}

// An empty range can still report the gap it lies in: with samples at 0, 1, 5 and 6, the view from
// 2 to 4 is the range [2, 2), and a limit of 2 seconds yields the gap from 1 to 5.
std::vector<TimeSpan> GapsIn(const TracePoints& points, PointRange range, double longerThan) {
  std::vector<TimeSpan> gaps;
  // The neighbours just outside the range too: a gap may begin before it or end after it.
  const std::size_t first = range.first > 0 ? range.first : 1;
  const std::size_t last = std::min(range.last + 1, points.size());
  for (std::size_t i = first; i < last; ++i) {
    if (points[i].time - points[i - 1].time > longerThan) {
      gaps.push_back({points[i - 1].time, points[i].time});
    }
  }
  return gaps;
}

}  // namespace qalt
