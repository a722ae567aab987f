// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/plot_axes.h"

#include <algorithm>
#include <cmath>

namespace qalt {
namespace {

constexpr int kAimedTickSteps = 4;
// A range this narrow is not narrowed further: its labels would show rounding noise.
constexpr double kNarrowestSpan = 2e-3;

std::string TitleOf(const TraceForAxes& trace, AxisScaling scaling) {
  return scaling == AxisScaling::PerUnit ? trace.unit : trace.name + " [" + trace.unit + "]";
}

std::optional<ValueSpan> Union(std::optional<ValueSpan> a, std::optional<ValueSpan> b) {
  if (!a || !b) return a ? a : b;
  return ValueSpan{std::min(a->low, b->low), std::max(a->high, b->high)};
}

// A fresh range around the span, with room above and below so a trace does not run on the
// frame. A flat trace gets a tenth of its size, or one unit, either side.
AxisRange FitRange(const ValueSpan& span) {
  const double width = span.high - span.low;
  const double margin = width > 0 ? width * 0.1 : std::max(1.0, std::abs(span.high) * 0.1);
  return NiceRange(span.low - margin, span.high + margin);
}

AxisRange RangeFor(const std::optional<ValueSpan>& span, const PlannedAxis* previous) {
  if (!span) return previous ? previous->range : NiceRange(0, 1);
  if (!previous) return FitRange(*span);
  const AxisRange& kept = previous->range;
  const double keptWidth = kept.high - kept.low;
  const bool outside = span->low < kept.low || span->high > kept.high;
  const bool tooWide = (span->high - span->low) * 3 < keptWidth && keptWidth > kNarrowestSpan;
  return outside || tooWide ? FitRange(*span) : kept;
}

}  // namespace

double NiceStep(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 2.5, 5.0}) {
    if (factor * power >= rough * (1 - 1e-9)) return factor * power;
  }
  return 10 * power;
}

AxisRange NiceRange(double low, double high) {
  if (!(high > low)) high = low + 1;
  const double step = NiceStep((high - low) / kAimedTickSteps);
  AxisRange range;
  range.low = std::floor(low / step) * step;
  range.high = std::ceil(high / step) * step;
  range.ticks = int(std::lround((range.high - range.low) / step)) + 1;
  // A step of 2.5 x 10^k needs one decimal more than 10^k does.
  const double digits = -std::floor(std::log10(step) + 1e-9);
  const bool quarter = std::abs(step / std::pow(10.0, -digits) - 2.5) < 1e-6;
  range.decimals = std::max(0, int(digits) + (quarter ? 1 : 0));
  return range;
}

std::vector<PlannedAxis> PlanAxes(const std::vector<TraceForAxes>& traces, AxisScaling scaling,
                                  const std::vector<PlannedAxis>& previous) {
  std::vector<PlannedAxis> axes;
  std::vector<std::optional<ValueSpan>> spans;
  for (std::size_t i = 0; i < traces.size(); ++i) {
    if (!traces[i].visible) continue;
    const std::string title = TitleOf(traces[i], scaling);
    auto axis = std::find_if(axes.begin(), axes.end(),
                             [&](const PlannedAxis& planned) { return planned.title == title; });
    if (axis == axes.end()) {
      axes.push_back({title, {}, {}});
      spans.emplace_back();
      axis = std::prev(axes.end());
    }
    axis->traces.push_back(i);
    std::optional<ValueSpan>& span = spans[std::size_t(axis - axes.begin())];
    span = Union(span, traces[i].span);
  }
  for (std::size_t a = 0; a < axes.size(); ++a) {
    const auto before =
        std::find_if(previous.begin(), previous.end(),
                     [&](const PlannedAxis& planned) { return planned.title == axes[a].title; });
    axes[a].range = RangeFor(spans[a], before == previous.end() ? nullptr : &*before);
  }
  return axes;
}

}  // namespace qalt
