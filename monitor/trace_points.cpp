#include "monitor/trace_points.h"

#include <algorithm>
#include <cmath>

namespace qalt {

PointRange PointsBetween(const TracePoints& points, double from, double to) {
  const auto first = std::lower_bound(points.begin(), points.end(), from,
                                      [](const TracePoint& p, double t) { return p.time < t; });
  const auto last = std::upper_bound(first, points.end(), to,
                                     [](double t, const TracePoint& p) { return t < p.time; });
  return {std::size_t(first - points.begin()), std::size_t(last - points.begin())};
}

std::optional<ValueSpan> SpanOf(const TracePoints& points, PointRange range) {
  if (range.Empty()) return std::nullopt;
  ValueSpan span{points[range.first].value, points[range.first].value};
  for (std::size_t i = range.first + 1; i < range.last; ++i) {
    span.low = std::min(span.low, points[i].value);
    span.high = std::max(span.high, points[i].value);
  }
  return span;
}

std::optional<TracePoint> Bracket::Nearest(double time) const {
  if (!before || !after) return before ? before : after;
  return time - before->time <= after->time - time ? before : after;
}

Bracket BracketAt(const TracePoints& points, double time) {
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
  if (columns <= 0 || to <= from || count <= 2 * std::size_t(columns)) {
    out.assign(points.begin() + std::ptrdiff_t(range.first),
               points.begin() + std::ptrdiff_t(range.last));
    return;
  }
  out.reserve(2 * std::size_t(columns) + 2);
  // The ends are kept too, so that the line starts and stops where the samples do.
  std::size_t lastKept = range.first;
  out.push_back(points[range.first]);
  const auto keep = [&](std::size_t i) {
    if (i == lastKept) return;
    out.push_back(points[i]);
    lastKept = i;
  };
  const double perSecond = double(columns) / (to - from);
  std::size_t i = range.first;
  while (i < range.last) {
    // The slice of the point at i, then every point that falls into the same slice.
    const double column = std::floor((points[i].time - from) * perSecond);
    std::size_t lowest = i;
    std::size_t highest = i;
    for (++i; i < range.last && std::floor((points[i].time - from) * perSecond) == column; ++i) {
      if (points[i].value < points[lowest].value) lowest = i;
      if (points[i].value > points[highest].value) highest = i;
    }
    keep(std::min(lowest, highest));
    keep(std::max(lowest, highest));
  }
  keep(range.last - 1);
}

}  // namespace qalt
