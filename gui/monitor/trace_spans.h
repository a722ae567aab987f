// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <span>
#include <vector>

namespace qalt {

// Pixels from column `left` to `right` and row `top` to `bottom`, all included.
struct PixelSpan {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  bool operator==(const PixelSpan&) const = default;
};

// The pixels a polyline through `points` (in order of x) covers drawn one pixel wide, as runs of
// columns that each cover the same rows, within the columns `firstColumn` to `lastColumn`. Each
// column covers the rows its stretch of the line passes through, so a steep stretch is unbroken.
// A trace is drawn as one rectangle per run rather than as line segments: a page of a fast
// monitor has thousands of segments, and the rectangles are a fraction of the calls.
void CoverPolyline(std::span<const QPointF> points, int firstColumn, int lastColumn,
                   std::vector<PixelSpan>& spans);

}  // namespace qalt
