// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "monitor/trace_points.h"

namespace qalt {

// How the plot's traces share value axes: one axis for every unit, or one for every trace so
// that a small quantity is as readable as a large one beside it.
enum class AxisScaling { PerUnit, PerTrace };

// What the axis rule needs to know of a trace.
struct TraceForAxes {
  std::string name;
  std::string unit;
  bool visible = true;
  // The lowest and highest value shown; none while the trace shows no point.
  std::optional<ValueSpan> span;
};

// An axis's range with round numbers at its ends and a tick on each round step.
struct AxisRange {
  double low = 0;
  double high = 1;
  int ticks = 2;
  int decimals = 0;  // enough to tell the ticks apart, and no more
};

// A value axis and the traces drawn against it.
struct PlannedAxis {
  std::string title;  // the unit, or the trace and its unit: "Position error [Pulse]"
  std::vector<std::size_t> traces;
  AxisRange range;
};

// 1, 2, 2.5 or 5 times a power of ten, the smallest of them not below `rough` (above 0).
double NiceStep(double rough);

// The smallest range around [low, high] whose ends and ticks fall on steps of 1, 2, 2.5 or 5
// times a power of ten, with about five ticks.
AxisRange NiceRange(double low, double high);

// The axes for the visible traces: a hidden trace has none, and an axis only its hidden traces
// used goes. An axis keeps the range it had in `previous` until a trace leaves it or its traces
// fill less than a third of it, so that the labels stand still while the values move within.
std::vector<PlannedAxis> PlanAxes(const std::vector<TraceForAxes>& traces, AxisScaling scaling,
                                  const std::vector<PlannedAxis>& previous);

}  // namespace qalt
