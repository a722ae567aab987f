// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "gui/monitor/trace_spans.h"

QT_BEGIN_NAMESPACE
class QRubberBand;
QT_END_NAMESPACE

namespace qalt {

// A line of the cursor's readout, in its trace's colour.
struct ReadoutLine {
  QString text;
  QColor colour;
};

// A value axis as drawn: round ends, `ticks` labels evenly between them.
struct DrawnAxis {
  QString title;
  double low = 0;
  double high = 1;
  int ticks = 2;
  int decimals = 0;
  QColor colour;  // an axis of one trace takes its colour; invalid for the text colour
};

// A trace as drawn: points in seconds before the latest sample, against one of the axes.
struct DrawnTrace {
  QString label;
  QColor colour;
  bool visible = true;
  std::size_t axis = 0;  // of the drawn axes; meaningful only while visible
  QList<QPointF> points;
};

// The colours the plot is painted in, from the widget's palette: its card is the palette's base,
// its labels the palette's text, and its lines and shading steps between the two.
struct PlotColours {
  QColor card;
  QColor text;
  QColor grid;
  QColor axis;
  QColor shading;  // opaque, see Blend in trend_view.cpp
};

// Everything the plot shows, in the time axis's seconds before the latest sample.
struct PlotContent {
  double timeLow = -60;
  double timeHigh = 0;
  double timeStep = 10;  // a label on every multiple of it
  std::vector<DrawnAxis> axes;
  std::vector<DrawnTrace> traces;
  // Where no samples came, shaded: four corners a stretch, (from, 0) (from, 1) (to, 1) (to, 0).
  QList<QPointF> gapOutline;
};

// The trend plot's drawing and what the mouse does on it. It paints the content it is given
// into a plot area of its own, laid out once per change: a legend on top whose entries are
// clicked to hide or show a trace, value axes left and right (alternately, the first innermost),
// the time axis below. Hovering draws a cursor line and the readout of that instant; a drag
// across the plot chooses a span of time, and a double click asks to go back to live.
class TrendView final : public QWidget {
  Q_OBJECT

 public:
  explicit TrendView(QWidget* parent = nullptr);

  // What the readout shows at a time.
  std::function<QList<ReadoutLine>(double time)> ReadoutAt;
  // Whether a drag chooses a span; off, a drag does nothing.
  void SetSpanChoosing(bool on) { spanChoosing_ = on; }
  // The time under the cursor; none while the mouse is off the plot area.
  std::optional<double> CursorTime() const;

  const PlotContent& Content() const { return content_; }
  // Takes new content: lays the plot out again and asks for one painting.
  void Show(PlotContent&& content);
  // The content's storage, to be refilled in place and then passed back to Show.
  PlotContent TakeContent() { return std::move(content_); }

  // Where the traces are drawn, in the view's pixels.
  QRect PlotArea() const { return area_; }
  // The pixel column of a time of the time axis, and back; none outside the plot area.
  double XOf(double time) const;
  std::optional<double> TimeAt(QPoint position) const;
  // The pixel row of a value on an axis.
  double YOf(double value, const DrawnAxis& axis) const;
  // A trace's legend entry, and the colour of its label (faint while the trace is hidden).
  QRect LegendEntry(int trace) const;
  QColor LegendTextColour(int trace) const;
  // The colour of an axis's labels and title: its trace's, moved towards the text colour until
  // it reads on the card; the text colour for an axis of several traces.
  QColor AxisTextColour(int axis) const;
  PlotColours Colours() const;
  // The shaded stretches as drawn (see PlotContent::gapOutline).
  QList<QPointF> ShadingOutline() const { return content_.gapOutline; }

 signals:
  void SpanChosen(double from, double to);
  void BackToLiveAsked();
  void LegendEntryClicked(int trace);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  // Places the legend entries, the axes and the plot area for the content and the size.
  void Lay();
  void PaintAxes(QPainter& painter) const;
  void PaintShading(QPainter& painter) const;
  void PaintTraces(QPainter& painter);
  void PaintLegend(QPainter& painter) const;
  void DrawReadout(QPainter& painter, QPointF at, const QList<ReadoutLine>& lines) const;
  // A label in the widget's font, laid out once: shaping the same labels at every painting was
  // a good part of a painting's cost.
  const QStaticText& Label(const QString& text) const;
  // A text's advance in the widget's font, measured once, for the same reason.
  int WidthOf(const QString& text);

  PlotContent content_;
  QRect card_;
  QRect area_;
  std::vector<QRect> legend_;  // one per trace
  std::vector<int> axisX_;     // the line of each value axis
  QRubberBand* band_;
  bool spanChoosing_ = false;
  std::optional<QPoint> cursor_;
  std::optional<QPoint> dragStart_;
  // Reused by every painting, so a painting allocates little.
  QPolygonF line_;                 // a trace's points in pixels
  std::vector<qsizetype> pieces_;  // where each unbroken stretch of line_ starts, then its end
  std::vector<PixelSpan> spans_;   // the pixels of a trace's line
  mutable QHash<QString, QStaticText> labels_;  // emptied when the font changes
  QHash<QString, int> widths_;                  // emptied when the font changes
};

}  // namespace qalt
