// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/monitor/trend_view.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRubberBand>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace qalt {
namespace {

// A drag shorter than this is a click, not a chosen span.
constexpr int kShortestDragPixels = 5;
constexpr int kReadoutPadding = 4;
// Labels come and go with the values shown; a bound keeps their caches from growing for ever.
constexpr qsizetype kMostLabels = 512;
// The card the plot is drawn on, inside the widget's edge.
constexpr int kCardInset = 8;
constexpr qreal kCardRadius = 6;
constexpr int kCardPadding = 10;
constexpr int kTickLength = 4;
constexpr int kLabelGap = 3;
constexpr int kTitleGap = 5;
constexpr int kSwatchLength = 16;
constexpr int kSwatchGap = 4;
constexpr int kLegendSpacing = 14;
constexpr qreal kTraceWidth = 2;

// How far the lines and the shading lean from the card's colour towards its text: on the light
// card, light grey grid lines, mid grey axes and a pale shading; on a dark one, the same steps up.
constexpr double kGridShare = 0.12;
constexpr double kAxisShare = 0.45;
constexpr double kShadingShare = 0.094;

// `share` of the way from `from` to `to`, opaque: Qt fills a large translucent area on several
// threads, and waking them cost more than the whole rest of a painting.
QColor Blend(const QColor& from, const QColor& to, double share) {
  const auto mix = [share](float a, float b) { return double(a) + share * (double(b) - a); };
  return QColor::fromRgbF(float(mix(from.redF(), to.redF())),
                          float(mix(from.greenF(), to.greenF())),
                          float(mix(from.blueF(), to.blueF())));
}

// The contrast of two colours as the web's accessibility guidelines count it: 1 for the same
// colour, 21 for black on white.
double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double lighter = std::max(luminance(a), luminance(b));
  const double darker = std::min(luminance(a), luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

// A trace's colour for a text on the card: as it is where it reads (a contrast of 4.5, what the
// guidelines ask of text), else moved towards the text colour until it does, keeping as much of
// its hue as that allows. Pale trace colours on the light card are the ones that move.
QColor ReadableOn(const QColor& colour, const QColor& card, const QColor& text) {
  constexpr int kSteps = 10;
  for (int step = 0; step < kSteps; ++step) {
    const QColor tried = Blend(colour, text, double(step) / kSteps);
    if (Contrast(tried, card) >= 4.5) return tried;
  }
  return text;
}

QFont TitleFont(QFont font) {
  font.setBold(true);
  return font;
}

// Every label of a value axis, from the lowest up.
std::vector<std::pair<double, QString>> ValueLabels(const DrawnAxis& axis) {
  std::vector<std::pair<double, QString>> labels;
  const int ticks = std::max(axis.ticks, 2);
  for (int i = 0; i < ticks; ++i) {
    const double value = axis.low + (axis.high - axis.low) * i / (ticks - 1);
    labels.emplace_back(value, QString::number(value, 'f', axis.decimals));
  }
  return labels;
}

// Every label of the time axis: the multiples of its step within its range.
std::vector<std::pair<double, QString>> TimeLabels(const PlotContent& content) {
  std::vector<std::pair<double, QString>> labels;
  const double step = content.timeStep;
  if (!(step > 0) || !(content.timeHigh > content.timeLow)) return labels;
  const double first = std::ceil(content.timeLow / step - 1e-9);
  const double last = std::floor(content.timeHigh / step + 1e-9);
  for (double k = first; k <= last; ++k) {
    const double time = k == 0 ? 0.0 : k * step;  // never "-0"
    labels.emplace_back(time, QString::number(time, 'g', 6));
  }
  return labels;
}

QColor Faint(QColor colour, double alpha) {
  colour.setAlphaF(float(alpha));
  return colour;
}

}  // namespace

TrendView::TrendView(QWidget* parent)
    : QWidget(parent), band_(new QRubberBand(QRubberBand::Rectangle, this)) {
  setMouseTracking(true);
  // Clicked, the plot takes the keys, so that P pauses it.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 150);
  Lay();
}

void TrendView::Show(PlotContent&& content) {
  content_ = std::move(content);
  Lay();
  update();
}

void TrendView::Lay() {
  const QFontMetrics metrics(font());
  const QFontMetrics titleMetrics(TitleFont(font()));
  card_ = rect().adjusted(kCardInset, kCardInset, -kCardInset, -kCardInset);
  const QRect inner = card_.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);

  // The legend: entries in rows as wide as the card allows, each row centred.
  legend_.assign(content_.traces.size(), QRect());
  std::vector<std::pair<std::size_t, std::size_t>> rows;  // [first, last) entries
  int rowWidth = 0;
  std::vector<int> rowWidths;
  for (std::size_t i = 0; i < content_.traces.size(); ++i) {
    const int width = kSwatchLength + kSwatchGap + WidthOf(content_.traces[i].label);
    legend_[i] = QRect(0, 0, width, metrics.height());
    if (rows.empty() || (rowWidth > 0 && rowWidth + kLegendSpacing + width > inner.width())) {
      if (!rows.empty()) rowWidths.push_back(rowWidth);
      rows.push_back({i, i});
      rowWidth = 0;
    }
    rowWidth += (rowWidth > 0 ? kLegendSpacing : 0) + width;
    rows.back().second = i + 1;
  }
  if (!rows.empty()) rowWidths.push_back(rowWidth);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    int x = inner.left() + std::max(0, (inner.width() - rowWidths[r]) / 2);
    const int y = inner.top() + int(r) * metrics.height();
    for (std::size_t i = rows[r].first; i < rows[r].second; ++i) {
      legend_[i].moveTo(x, y);
      x += legend_[i].width() + kLegendSpacing;
    }
  }
  const int legendHeight = rows.empty() ? 0 : int(rows.size()) * metrics.height() + kCardPadding;

  // The value axes, each as wide as its widest label and its title turned upright.
  std::vector<int> widths;
  int left = 0;
  int right = 0;
  for (std::size_t a = 0; a < content_.axes.size(); ++a) {
    int labels = 0;
    for (const auto& [value, text] : ValueLabels(content_.axes[a])) {
      labels = std::max(labels, WidthOf(text));
    }
    widths.push_back(kTickLength + kLabelGap + labels + kTitleGap + titleMetrics.height());
    (a % 2 == 0 ? left : right) += widths.back() + (a >= 2 ? kTitleGap : 0);
  }
  // The time axis's first and last labels reach half their width past the plot area.
  const std::vector<std::pair<double, QString>> times = TimeLabels(content_);
  if (!times.empty()) {
    left = std::max(left, WidthOf(times.front().second) / 2);
    right = std::max(right, WidthOf(times.back().second) / 2);
  }
  const int bottom = kTickLength + kLabelGap + metrics.height() + kTitleGap + titleMetrics.height();
  // Half a label above the top value, so the top label is not cut.
  const int top = inner.top() + legendHeight + metrics.height() / 2;
  area_ = QRect(QPoint(inner.left() + left, top),
                QPoint(inner.right() - right, inner.bottom() - bottom));
  if (area_.width() < 1 || area_.height() < 1) area_.setSize(QSize(1, 1));

  axisX_.assign(content_.axes.size(), 0);
  int leftEdge = area_.left();
  int rightEdge = area_.left() + area_.width();
  for (std::size_t a = 0; a < content_.axes.size(); ++a) {
    int& edge = a % 2 == 0 ? leftEdge : rightEdge;
    const int away = a >= 2 ? widths[a - 2] + kTitleGap : 0;
    edge += a % 2 == 0 ? -away : away;
    axisX_[a] = edge;
  }
}

double TrendView::XOf(double time) const {
  const double span = content_.timeHigh - content_.timeLow;
  const double share = span > 0 ? (time - content_.timeLow) / span : 0;
  return area_.left() + share * area_.width();
}

std::optional<double> TrendView::TimeAt(QPoint position) const {
  if (!area_.contains(position) || area_.width() <= 0) return std::nullopt;
  const double share = (position.x() - area_.left()) / double(area_.width());
  return content_.timeLow + share * (content_.timeHigh - content_.timeLow);
}

double TrendView::YOf(double value, const DrawnAxis& axis) const {
  const double span = axis.high - axis.low;
  const double share = span > 0 ? (value - axis.low) / span : 0.5;
  return area_.top() + area_.height() - share * area_.height();
}

std::optional<double> TrendView::CursorTime() const {
  return cursor_ ? TimeAt(*cursor_) : std::nullopt;
}

QRect TrendView::LegendEntry(int trace) const {
  return trace >= 0 && std::size_t(trace) < legend_.size() ? legend_[std::size_t(trace)] : QRect();
}

PlotColours TrendView::Colours() const {
  const QColor card = palette().color(QPalette::Base);
  const QColor text = palette().color(QPalette::Text);
  return {card, text, Blend(card, text, kGridShare), Blend(card, text, kAxisShare),
          Blend(card, text, kShadingShare)};
}

QColor TrendView::AxisTextColour(int axis) const {
  const PlotColours colours = Colours();
  if (axis < 0 || std::size_t(axis) >= content_.axes.size()) return colours.text;
  const QColor colour = content_.axes[std::size_t(axis)].colour;
  return colour.isValid() ? ReadableOn(colour, colours.card, colours.text) : colours.text;
}

QColor TrendView::LegendTextColour(int trace) const {
  const QColor text = Colours().text;
  if (trace < 0 || std::size_t(trace) >= content_.traces.size()) return text;
  return Faint(text, content_.traces[std::size_t(trace)].visible ? 1.0 : 0.4);
}

void TrendView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Window));
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Colours().card);
  painter.drawRoundedRect(QRectF(card_), kCardRadius, kCardRadius);
  painter.setRenderHint(QPainter::Antialiasing, false);

  PaintShading(painter);
  PaintAxes(painter);
  PaintTraces(painter);
  PaintLegend(painter);

  const std::optional<double> time = CursorTime();
  if (!time || !ReadoutAt) return;
  const double x = cursor_->x();
  // On the card, so in the card's text colour.
  painter.setPen(QPen(Colours().text, 0, Qt::DashLine));
  painter.drawLine(QPointF(x, area_.top()), QPointF(x, area_.top() + area_.height()));
  DrawReadout(painter, QPointF(x, area_.top()), ReadoutAt(*time));
}

void TrendView::PaintShading(QPainter& painter) const {
  const QList<QPointF>& outline = content_.gapOutline;
  const QRectF area(area_);
  const QColor shading = Colours().shading;
  for (qsizetype i = 0; i + 3 < outline.size(); i += 4) {
    const double from = std::max(area.left(), XOf(outline[i].x()));
    const double to = std::min(area.right(), XOf(outline[i + 2].x()));
    if (to > from) painter.fillRect(QRectF(from, area.top(), to - from, area.height()), shading);
  }
}

void TrendView::PaintAxes(QPainter& painter) const {
  const QFontMetrics metrics(font());
  const QFont titleFont = TitleFont(font());
  const QFontMetrics titleMetrics(titleFont);
  const PlotColours colours = Colours();
  const QColor text = colours.text;
  const double top = area_.top();
  const double bottom = area_.top() + area_.height();
  const double left = area_.left();
  const double right = area_.left() + area_.width();

  // One set of grid lines, of the time axis and the first value axis: more would not line up.
  const std::vector<std::pair<double, QString>> times = TimeLabels(content_);
  painter.setPen(QPen(colours.grid, 1));
  for (const auto& [time, label] : times) {
    const double x = XOf(time);
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
  }
  if (!content_.axes.empty()) {
    for (const auto& [value, label] : ValueLabels(content_.axes.front())) {
      const double y = YOf(value, content_.axes.front());
      painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
  }

  // The time axis: its line, ticks and labels under the plot area, its title below them.
  painter.setPen(QPen(colours.axis, 1));
  painter.drawLine(QPointF(left, bottom), QPointF(right, bottom));
  for (const auto& [time, label] : times) {
    const double x = XOf(time);
    painter.setPen(QPen(colours.axis, 1));
    painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + kTickLength));
    painter.setPen(text);
    const QStaticText& laid = Label(label);
    painter.drawStaticText(QPointF(x - laid.size().width() / 2, bottom + kTickLength + kLabelGap),
                           laid);
  }
  painter.setFont(titleFont);
  const QString timeTitle = tr("s before the latest sample");
  painter.drawText(QPointF((left + right - titleMetrics.horizontalAdvance(timeTitle)) / 2,
                           bottom + kTickLength + kLabelGap + metrics.height() + kTitleGap +
                               titleMetrics.ascent()),
                   timeTitle);
  painter.setFont(font());

  // The value axes: labels outside their line, the title beyond the widest label, upright.
  for (std::size_t a = 0; a < content_.axes.size(); ++a) {
    const DrawnAxis& axis = content_.axes[a];
    const bool onLeft = a % 2 == 0;
    const double x = axisX_[a];
    const double outward = onLeft ? -1 : 1;
    const QColor colour = AxisTextColour(int(a));
    painter.setPen(QPen(colours.axis, 1));
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    double widest = 0;
    const std::vector<std::pair<double, QString>> labels = ValueLabels(axis);
    for (const auto& [value, label] : labels) {
      widest = std::max(widest, Label(label).size().width());
    }
    for (const auto& [value, label] : labels) {
      const double y = YOf(value, axis);
      painter.setPen(QPen(colours.axis, 1));
      painter.drawLine(QPointF(x, y), QPointF(x + outward * kTickLength, y));
      painter.setPen(colour);
      const QStaticText& laid = Label(label);
      // Right-aligned on the left, left-aligned on the right: the digits stay by the axis.
      const double labelX =
          onLeft ? x - kTickLength - kLabelGap - laid.size().width() : x + kTickLength + kLabelGap;
      painter.drawStaticText(QPointF(labelX, y - metrics.height() / 2.0), laid);
    }
    const QString title = axis.title;
    const double titleCentre =
        x + outward * (kTickLength + kLabelGap + widest + kTitleGap + titleMetrics.height() / 2.0);
    painter.save();
    painter.setFont(titleFont);
    painter.setPen(colour);
    painter.translate(titleCentre, (top + bottom) / 2);
    painter.rotate(-90);
    painter.drawText(QPointF(-titleMetrics.horizontalAdvance(title) / 2.0,
                             -titleMetrics.height() / 2.0 + titleMetrics.ascent()),
                     title);
    painter.restore();
  }
}

// One polyline a trace, broken where no samples came: a line across a shaded stretch would
// show values the drive never reported. A trace is two pixels thick, drawn as four one-pixel
// lines a pixel apart: a wider pen is outlined and filled as a shape, which costs many times
// more for a long line.
void TrendView::PaintTraces(QPainter& painter) {
  const QList<QPointF>& outline = content_.gapOutline;
  painter.save();
  painter.setClipRect(area_.adjusted(-1, -1, 2, 2));
  for (const DrawnTrace& trace : content_.traces) {
    if (!trace.visible || trace.points.isEmpty() || trace.axis >= content_.axes.size()) continue;
    const DrawnAxis& axis = content_.axes[trace.axis];
    line_.clear();
    pieces_.assign(1, 0);
    qsizetype gap = 0;
    for (qsizetype i = 0; i < trace.points.size(); ++i) {
      const QPointF& point = trace.points[i];
      if (i > 0) {
        const double before = trace.points[i - 1].x();
        while (gap + 3 < outline.size() && outline[gap + 2].x() < before) gap += 4;
        if (gap + 3 < outline.size() && before <= outline[gap].x() &&
            point.x() >= outline[gap + 2].x()) {
          pieces_.push_back(i);
        }
      }
      line_.append(QPointF(XOf(point.x()), YOf(point.y(), axis)));
    }
    pieces_.push_back(line_.size());
    spans_.clear();
    for (std::size_t p = 0; p + 1 < pieces_.size(); ++p) {
      CoverPolyline(std::span(line_.constData() + pieces_[p], pieces_[p + 1] - pieces_[p]),
                    area_.left() - 1, area_.right() + 1, spans_);
    }
    // As thick as the legend's two-pixel pen: the pixels of a one-pixel line and those one to
    // the right and one below. A wide pen would be outlined and filled as a shape, which cost up
    // to 5 ms a painting.
    for (const PixelSpan& span : spans_) {
      painter.fillRect(QRect(QPoint(span.left, span.top), QPoint(span.right + 1, span.bottom + 1)),
                       trace.colour);
    }
  }
  painter.restore();
}

void TrendView::PaintLegend(QPainter& painter) const {
  for (std::size_t i = 0; i < content_.traces.size() && i < legend_.size(); ++i) {
    const DrawnTrace& trace = content_.traces[i];
    const QRect entry = legend_[i];
    // A hidden trace keeps its entry, greyed, to be clicked back.
    const QColor swatch = Faint(trace.colour, trace.visible ? 1.0 : 0.25);
    const double y = entry.top() + entry.height() / 2.0;
    painter.setPen(QPen(swatch, kTraceWidth));
    painter.drawLine(QPointF(entry.left() + 1, y), QPointF(entry.left() + kSwatchLength - 1, y));
    painter.setPen(LegendTextColour(int(i)));
    painter.drawStaticText(QPointF(entry.left() + kSwatchLength + kSwatchGap, entry.top()),
                           Label(trace.label));
  }
}

void TrendView::resizeEvent(QResizeEvent* event) {
  Lay();
  QWidget::resizeEvent(event);
}

const QStaticText& TrendView::Label(const QString& text) const {
  const auto found = labels_.constFind(text);
  if (found != labels_.constEnd()) return *found;
  if (labels_.size() >= kMostLabels) labels_.clear();
  QStaticText laid(text);
  laid.setTextFormat(Qt::PlainText);
  laid.prepare(QTransform(), font());
  return *labels_.insert(text, laid);
}

int TrendView::WidthOf(const QString& text) {
  const auto found = widths_.constFind(text);
  if (found != widths_.constEnd()) return *found;
  if (widths_.size() >= kMostLabels) widths_.clear();
  return *widths_.insert(text, QFontMetrics(font()).horizontalAdvance(text));
}

void TrendView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    labels_.clear();
    widths_.clear();
  }
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
      event->type() == QEvent::LanguageChange) {
    Lay();
    update();
  }
  QWidget::changeEvent(event);
}

void TrendView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (spanChoosing_ && TimeAt(at)) {
      dragStart_ = at;
      band_->setGeometry(QRect(at, QSize()));
      band_->show();
      return;
    }
    for (std::size_t i = 0; i < legend_.size(); ++i) {
      if (legend_[i].contains(at)) {
        emit LegendEntryClicked(int(i));
        return;
      }
    }
  }
  QWidget::mousePressEvent(event);
}

void TrendView::mouseMoveEvent(QMouseEvent* event) {
  cursor_ = event->position().toPoint();
  if (dragStart_) {
    // The whole height of the plot area: only time is chosen.
    const int left =
        std::clamp(std::min(dragStart_->x(), cursor_->x()), area_.left(), area_.right());
    const int right =
        std::clamp(std::max(dragStart_->x(), cursor_->x()), area_.left(), area_.right());
    band_->setGeometry(QRect(QPoint(left, area_.top()), QPoint(right, area_.bottom())));
  }
  update();
  QWidget::mouseMoveEvent(event);
}

void TrendView::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragStart_ || event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPoint start = *dragStart_;
  dragStart_.reset();
  band_->hide();
  const QPoint end(std::clamp(event->position().toPoint().x(), area_.left(), area_.right()),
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
  QWidget::mouseDoubleClickEvent(event);
}

void TrendView::leaveEvent(QEvent* event) {
  cursor_.reset();
  update();
  QWidget::leaveEvent(event);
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
  QPointF corner = at + QPointF(kReadoutPadding, kReadoutPadding);
  if (corner.x() + size.width() > area_.left() + area_.width())
    corner.rx() = at.x() - kReadoutPadding - size.width();
  const QRectF box(corner, size);
  QColor background = Colours().card;
  background.setAlpha(225);
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(background);
  painter.drawRect(box);
  painter.setFont(font());
  double y = box.top() + kReadoutPadding + metrics.ascent();
  for (const ReadoutLine& line : lines) {
    painter.setPen(line.colour.isValid() ? ReadableOn(line.colour, Colours().card, Colours().text)
                                         : Colours().text);
    painter.drawText(QPointF(box.left() + kReadoutPadding, y), line.text);
    y += metrics.height();
  }
}

}  // namespace qalt
