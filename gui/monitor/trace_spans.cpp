// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/monitor/trace_spans.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qalt {
namespace {

// Far enough outside any widget that the clip hides it, near enough to stay an int.
constexpr double kFarthestRow = 1e6;

// Clamping comes before the cast because converting a double outside the range of int is
// undefined. Floor, unlike truncation, keeps pixels equally wide across zero: -0.5 gives -1, not
// 0, so a point just off the edge is not drawn on it.
int PixelOf(double coordinate) {
  return int(std::floor(std::clamp(coordinate, -kFarthestRow, kFarthestRow)));
}

// Collects the rows of one column at a time, and runs of equal columns.
class SpanCollector {
 public:
  explicit SpanCollector(std::vector<PixelSpan>& spans) : spans_(spans) {}
  // The last column is still held when the caller finishes, so the destructor writes it out.
  ~SpanCollector() { Flush(); }
  SpanCollector(const SpanCollector&) = delete;
  SpanCollector& operator=(const SpanCollector&) = delete;

  void Cover(int column, int fromRow, int toRow) {
    const int top = std::min(fromRow, toRow);
    const int bottom = std::max(fromRow, toRow);
    // Neighbouring segments meet inside a column; their rows are joined into one range instead of
    // being written twice.
    if (column_ && *column_ == column) {
      top_ = std::min(top_, top);
      bottom_ = std::max(bottom_, bottom);
      return;
    }
    Flush();
    column_ = column;
    top_ = top;
    bottom_ = bottom;
  }

 private:
  void Flush() {
    if (!column_) return;
    PixelSpan* last = spans_.empty() ? nullptr : &spans_.back();
    // Only the adjoining column with identical rows extends a run: columns 4 and 5, both covering
    // rows 10 to 12, become one span from 4 to 5.
    if (last && last->right + 1 == *column_ && last->top == top_ && last->bottom == bottom_) {
      last->right = *column_;
    } else {
      spans_.push_back({*column_, *column_, top_, bottom_});
    }
    column_.reset();
  }

  std::vector<PixelSpan>& spans_;
  std::optional<int> column_;
  int top_ = 0;
  int bottom_ = 0;
};

}  // namespace

void CoverPolyline(std::span<const QPointF> points, int firstColumn, int lastColumn,
                   std::vector<PixelSpan>& spans) {
  SpanCollector collector(spans);
  const auto shown = [&](int column) { return column >= firstColumn && column <= lastColumn; };
  if (points.size() == 1) {
    const int column = PixelOf(points.front().x());
    if (shown(column))
      collector.Cover(column, PixelOf(points.front().y()), PixelOf(points.front().y()));
    return;
  }
  for (std::size_t i = 1; i < points.size(); ++i) {
    const QPointF from = points[i - 1];
    const QPointF to = points[i];
    const double left = std::min(from.x(), to.x());
    const double right = std::max(from.x(), to.x());
    // A segment wholly outside the shown columns ends up with `first` above `last`, and the loop
    // below does nothing.
    const int first = std::max(PixelOf(left), firstColumn);
    const int last = std::min(PixelOf(right), lastColumn);
    // A practically vertical segment would divide by about zero in the slope, so its single column
    // takes all rows between the two ends.
    if (right - left < 1e-9) {
      if (shown(PixelOf(left))) collector.Cover(PixelOf(left), PixelOf(from.y()), PixelOf(to.y()));
      continue;
    }
    const double slope = (to.y() - from.y()) / (to.x() - from.x());
    const auto rowAt = [&](double x) { return PixelOf(from.y() + (x - from.x()) * slope); };
    // Each column covers the rows of the stretch of the line within it.
    for (int column = first; column <= last; ++column) {
      // From (0.5, 0) to (2.5, 4) the slope is 2: column 0 covers rows 0 to 1, column 1 rows 1 to
      // 3 and column 2 rows 3 to 4.
      const double enters = std::max(left, double(column));
      const double leaves = std::min(right, double(column + 1));
      collector.Cover(column, rowAt(enters), rowAt(leaves));
    }
  }
}

}  // namespace qalt
