// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/monitor/trend_view.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QValueAxis>
#include <algorithm>

namespace qalt {
namespace {

// A drag shorter than this is a click, not a chosen span.
constexpr int kShortestDragPixels = 5;
constexpr int kReadoutPadding = 4;

}  // namespace

TrendView::TrendView(QChart* chart, QValueAxis* time, QWidget* parent)
    : QChartView(chart, parent), time_(time), band_(new QRubberBand(QRubberBand::Rectangle, this)) {
  setMouseTracking(true);
  setRubberBand(QChartView::NoRubberBand);
}

std::optional<double> TrendView::TimeAt(QPoint position) const {
  const QRectF area = chart()->plotArea();
  const QPointF scene = mapToScene(position);
  if (!area.contains(scene) || area.width() <= 0) return std::nullopt;
  const double share = (scene.x() - area.left()) / area.width();
  return time_->min() + share * (time_->max() - time_->min());
}

std::optional<double> TrendView::CursorTime() const {
  return cursor_ ? TimeAt(*cursor_) : std::nullopt;
}

void TrendView::mousePressEvent(QMouseEvent* event) {
  if (spanChoosing_ && event->button() == Qt::LeftButton && TimeAt(event->position().toPoint())) {
    dragStart_ = event->position().toPoint();
    band_->setGeometry(QRect(*dragStart_, QSize()));
    band_->show();
    return;
  }
  QChartView::mousePressEvent(event);
}

void TrendView::mouseMoveEvent(QMouseEvent* event) {
  cursor_ = event->position().toPoint();
  if (dragStart_) {
    // The whole height of the plot area: only time is chosen.
    const QRect area = mapFromScene(chart()->plotArea()).boundingRect();
    const int left = std::clamp(std::min(dragStart_->x(), cursor_->x()), area.left(), area.right());
    const int right =
        std::clamp(std::max(dragStart_->x(), cursor_->x()), area.left(), area.right());
    band_->setGeometry(QRect(QPoint(left, area.top()), QPoint(right, area.bottom())));
  }
  viewport()->update();
  QChartView::mouseMoveEvent(event);
}

void TrendView::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragStart_ || event->button() != Qt::LeftButton) {
    QChartView::mouseReleaseEvent(event);
    return;
  }
  const QPoint start = *dragStart_;
  dragStart_.reset();
  band_->hide();
  const QRect area = mapFromScene(chart()->plotArea()).boundingRect();
  const QPoint end(std::clamp(event->position().toPoint().x(), area.left(), area.right()),
                   start.y());
  const std::optional<double> from = TimeAt(start);
  const std::optional<double> to = TimeAt(end);
  if (std::abs(end.x() - start.x()) < kShortestDragPixels || !from || !to) return;
  emit SpanChosen(std::min(*from, *to), std::max(*from, *to));
}

void TrendView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    emit BackToLiveAsked();
    return;
  }
  QChartView::mouseDoubleClickEvent(event);
}

void TrendView::leaveEvent(QEvent* event) {
  cursor_.reset();
  viewport()->update();
  QChartView::leaveEvent(event);
}

void TrendView::drawForeground(QPainter* painter, const QRectF& rect) {
  QChartView::drawForeground(painter, rect);
  const std::optional<double> time = CursorTime();
  if (!time || !ReadoutAt) return;
  const QRectF area = chart()->plotArea();
  const double x = mapToScene(*cursor_).x();
  painter->save();
  painter->setPen(QPen(palette().color(QPalette::WindowText), 0, Qt::DashLine));
  painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  DrawReadout(*painter, QPointF(x, area.top()), ReadoutAt(*time));
  painter->restore();
}

// A box of the readout's lines beside the cursor line, turned to its left near the right edge.
void TrendView::DrawReadout(QPainter& painter, QPointF at, const QList<ReadoutLine>& lines) const {
  if (lines.isEmpty()) return;
  const QFontMetrics metrics(font());
  int width = 0;
  for (const ReadoutLine& line : lines) {
    width = std::max(width, metrics.horizontalAdvance(line.text));
  }
  const QSizeF size(width + 2 * kReadoutPadding,
                    metrics.height() * lines.size() + 2 * kReadoutPadding);
  const QRectF area = chart()->plotArea();
  QPointF corner = at + QPointF(kReadoutPadding, kReadoutPadding);
  if (corner.x() + size.width() > area.right())
    corner.rx() = at.x() - kReadoutPadding - size.width();
  const QRectF box(corner, size);
  QColor background = palette().color(QPalette::Base);
  background.setAlpha(225);
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(background);
  painter.drawRect(box);
  painter.setFont(font());
  double y = box.top() + kReadoutPadding + metrics.ascent();
  for (const ReadoutLine& line : lines) {
    painter.setPen(line.colour.isValid() ? line.colour : palette().color(QPalette::Text));
    painter.drawText(QPointF(box.left() + kReadoutPadding, y), line.text);
    y += metrics.height();
  }
}

}  // namespace qalt
