// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QRubberBand;
class QValueAxis;
QT_END_NAMESPACE

namespace qalt {

// A line of the cursor's readout, in its trace's colour.
struct ReadoutLine {
  QString text;
  QColor colour;
};

// The chart of the trend plot with what the mouse does on it: hovering draws a cursor line and
// the readout of that instant; a drag across the plot chooses a span of time, and a double
// click asks to go back to live. Times are values of the time axis.
class TrendView final : public QChartView {
  Q_OBJECT

 public:
  TrendView(QChart* chart, QValueAxis* time, QWidget* parent = nullptr);

  // What the readout shows at a time.
  std::function<QList<ReadoutLine>(double time)> ReadoutAt;
  // Whether a drag chooses a span; off, a drag does nothing.
  void SetSpanChoosing(bool on) { spanChoosing_ = on; }
  // The time under the cursor; none while the mouse is off the plot area.
  std::optional<double> CursorTime() const;

 signals:
  void SpanChosen(double from, double to);
  void BackToLiveAsked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void drawForeground(QPainter* painter, const QRectF& rect) override;

 private:
  // The time axis's value at a position of the view, or none outside the plot area.
  std::optional<double> TimeAt(QPoint position) const;
  void DrawReadout(QPainter& painter, QPointF at, const QList<ReadoutLine>& lines) const;

  QValueAxis* time_;
  QRubberBand* band_;
  bool spanChoosing_ = false;
  std::optional<QPoint> cursor_;
  std::optional<QPoint> dragStart_;
};

}  // namespace qalt
