// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/monitor/trend_plot.h"

#include <QAreaSeries>
#include <QChart>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "monitor/fixed_decimal.h"

namespace qalt {
namespace {

// The shortest span of time drawn: a plot of the first samples is not stretched over a blink.
constexpr double kShortestSpanSeconds = 10;
// Time labels about this many to a plot, on round steps.
constexpr double kTimeLabels = 6;
constexpr int kFewestColumns = 100;
// Five missed polls: no samples for longer than this is a gap the plot shades.
constexpr double kGapSeconds = 1.0;

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

char DecimalPoint() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
}

}  // namespace

TrendPlot::TrendPlot(QWidget* parent)
    : QWidget(parent), chart_(new QChart), time_(new QValueAxis(this)) {
  setObjectName("TrendPlot");
  chart_->legend()->setAlignment(Qt::AlignTop);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  time_->setTitleText("s before the latest sample");
  time_->setLabelFormat("%g");
  time_->setTickType(QValueAxis::TicksDynamic);
  time_->setTickAnchor(0);
  chart_->addAxis(time_, Qt::AlignBottom);
  gapEdge_ = new QLineSeries(this);
  gapBand_ = new QAreaSeries(gapEdge_);
  gapBand_->setName("No samples");
  gapBand_->setPen(Qt::NoPen);
  gapBand_->setBrush(QColor(128, 128, 128, 48));
  chart_->addSeries(gapBand_);
  gapHeight_ = new QValueAxis(this);
  gapHeight_->setRange(0, 1);
  gapHeight_->setVisible(false);
  chart_->addAxis(gapHeight_, Qt::AlignRight);
  gapBand_->attachAxis(time_);
  gapBand_->attachAxis(gapHeight_);
  for (QLegendMarker* marker : chart_->legend()->markers(gapBand_)) marker->setVisible(false);
  view_ = new TrendView(chart_, time_, this);
  view_->setRenderHint(QPainter::Antialiasing, false);
  view_->ReadoutAt = [this](double time) { return ReadoutAt(time); };
  connect(view_, &TrendView::SpanChosen, this, &TrendPlot::ZoomTo);
  connect(view_, &TrendView::BackToLiveAsked, this, &TrendPlot::BackToLive);

  WindowChoice = new QComboBox(this);
  WindowChoice->setObjectName("TimeWindow");
  WindowChoice->addItems({"10 s", "60 s", "5 min", "All samples"});
  WindowChoice->setCurrentIndex(int(window_));
  WindowChoice->setToolTip("How far back the plot reaches");
  connect(WindowChoice, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetWindow(Window(index)); });
  FitEachTrace = new QCheckBox("Fit each trace", this);
  FitEachTrace->setObjectName("FitEachTrace");
  FitEachTrace->setToolTip(
      "Give every trace a scale of its own, so small and large quantities "
      "can be read side by side");
  connect(FitEachTrace, &QCheckBox::toggled, this,
          [this](bool on) { SetScaling(on ? AxisScaling::PerTrace : AxisScaling::PerUnit); });
  PauseButton = new QPushButton("Pause plot", this);
  PauseButton->setObjectName("PausePlot");
  PauseButton->setCheckable(true);
  PauseButton->setToolTip(
      "Freeze the plot; polling goes on (key P). Paused, drag across the plot to zoom in time; "
      "a double click returns to live.");
  connect(PauseButton, &QPushButton::toggled, this, &TrendPlot::SetPaused);

  auto* tools = new QHBoxLayout;
  tools->addWidget(new QLabel("Window:", this));
  tools->addWidget(WindowChoice);
  tools->addSpacing(12);
  tools->addWidget(FitEachTrace);
  tools->addStretch();
  tools->addWidget(PauseButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(tools);
  SetWindow(window_);
}

void TrendPlot::ShowPage(int page) {
  ReplaceTraces(page);
  Redraw();
}

void TrendPlot::ShowPage(int page, const SampleLog& log) {
  ReplaceTraces(page);
  Refill(log);
  Redraw();
}

void TrendPlot::ReplaceTraces(int page) {
  RemoveValueAxes();
  for (Trace& trace : traces_) {
    chart_->removeSeries(trace.series);
    delete trace.series;
  }
  traces_.clear();
  page_ = page;
  latest_ = 0;
  zoom_.reset();
  for (const MonitorRow& row : MonitorRows(page)) {
    auto* series = new QLineSeries;
    series->setName(FromView(row.name) + " [" + FromView(row.unit) + "]");
    chart_->addSeries(series);
    series->attachAxis(time_);
    traces_.push_back({&row, series, {}});
    const int index = int(traces_.size()) - 1;
    for (QLegendMarker* marker : chart_->legend()->markers(series)) {
      marker->setShape(QLegend::MarkerShapeFromSeries);
      connect(marker, &QLegendMarker::clicked, this,
              [this, index] { SetTraceVisible(index, !TraceVisible(index)); });
    }
    ShowVisibility(traces_.back());
  }
}

void TrendPlot::Append(const MonitorSample& sample) {
  const double t = double(sample.timeMs) / 1000.0;
  latest_ = std::max(latest_, t);
  for (std::size_t i = 0; i < traces_.size() && i < sample.values.size(); ++i) {
    if (!sample.values[i]) continue;
    TracePoints& points = traces_[i].points;
    points.push_back({t, *sample.values[i]});
    // Never more than the log keeps, however long the run.
    while (points.size() > SampleLog::kDefaultCapacity) points.pop_front();
  }
}

void TrendPlot::AddSample(const MonitorSample& sample) {
  AddSamples({&sample, 1});
}

void TrendPlot::AddSamples(std::span<const MonitorSample> samples) {
  if (paused_) return;
  bool added = false;
  for (const MonitorSample& sample : samples) {
    if (sample.page != page_) continue;
    Append(sample);
    added = true;
  }
  if (added) Redraw();
}

void TrendPlot::Rebuild(const SampleLog& log) {
  Refill(log);
  Redraw();
}

void TrendPlot::Refill(const SampleLog& log) {
  for (Trace& trace : traces_) trace.points.clear();
  latest_ = 0;
  for (const MonitorSample& sample : log.Samples()) {
    if (sample.page == page_) Append(sample);
  }
}

std::pair<double, double> TrendPlot::ShownSpan() const {
  if (zoom_) return *zoom_;
  double from = latest_ - kShortestSpanSeconds;
  if (window_ == Window::WholeLog) {
    for (const Trace& trace : traces_) {
      if (!trace.points.empty()) from = std::min(from, trace.points.front().time);
    }
  } else {
    from = latest_ - kWindowSeconds[std::size_t(window_)];
  }
  return {from, latest_};
}

void TrendPlot::Redraw() {
  const auto [from, to] = ShownSpan();
  const int columns = std::max(kFewestColumns, int(chart_->plotArea().width()));
  std::vector<TraceForAxes> forAxes;
  decimated_.resize(traces_.size());
  for (std::size_t i = 0; i < traces_.size(); ++i) {
    const Trace& trace = traces_[i];
    const bool visible = trace.series->isVisible();
    if (visible) {
      DecimateInto(trace.points, PointsBetween(trace.points, from, to), from, to, columns,
                   decimated_[i]);
    } else if (trace.series->count() > 0) {
      // A hidden trace keeps no points, which every change of an axis would place anew.
      trace.series->clear();
    }
    // Every column's lowest and highest are drawn: what is drawn spans what is shown.
    forAxes.push_back({std::string(trace.row->name), std::string(trace.row->unit), visible,
                       visible ? SpanOf(decimated_[i]) : std::nullopt});
  }
  std::vector<PlannedAxis> plan = PlanAxes(forAxes, scaling_, plan_);
  const double timeLow = from - latest_;
  const double timeHigh = to - latest_;
  const bool timeMoves = time_->min() != timeLow || time_->max() != timeHigh;
  if (timeMoves || ValueAxesMove(plan)) {
    // An axis that moves places every point drawn against it anew: the traces about to get new
    // points let go of the old ones first, so that theirs are placed once, not twice.
    for (const Trace& trace : traces_) {
      if (trace.series->isVisible()) trace.series->clear();
    }
  }
  ApplyAxes(std::move(plan));
  ShowGaps(from, to);
  if (timeMoves) time_->setRange(timeLow, timeHigh);
  const double timeStep = NiceStep((to - from) / kTimeLabels);
  if (time_->tickInterval() != timeStep) time_->setTickInterval(timeStep);

  for (std::size_t i = 0; i < traces_.size(); ++i) {
    if (!traces_[i].series->isVisible()) continue;
    shown_.clear();
    shown_.reserve(qsizetype(decimated_[i].size()));
    for (const TracePoint& point : decimated_[i]) {
      shown_.append({point.time - latest_, point.value});
    }
    traces_[i].series->replace(shown_);
  }
}

void TrendPlot::ShowGaps(double from, double to) {
  QList<QPointF> outline;
  if (!traces_.empty()) {
    // Every trace of a page is sampled at the same instants.
    const TracePoints& points = traces_.front().points;
    for (const TimeSpan& gap : GapsIn(points, PointsBetween(points, from, to), kGapSeconds)) {
      const double start = gap.from - latest_;
      const double end = gap.to - latest_;
      outline.append({{start, 0}, {start, 1}, {end, 1}, {end, 0}});
    }
  }
  // Most ticks have no gap to shade, as the tick before had none.
  if (outline == gapPoints_ && gapEdge_->count() == outline.size()) return;
  gapPoints_ = std::move(outline);
  gapEdge_->replace(gapPoints_);
}

bool TrendPlot::SameAxes(const std::vector<PlannedAxis>& plan) const {
  return std::equal(plan.begin(), plan.end(), plan_.begin(), plan_.end(),
                    [](const PlannedAxis& a, const PlannedAxis& b) {
                      return a.title == b.title && a.traces == b.traces;
                    });
}

bool TrendPlot::ValueAxesMove(const std::vector<PlannedAxis>& plan) const {
  if (!SameAxes(plan)) return true;
  for (std::size_t a = 0; a < plan.size(); ++a) {
    const QValueAxis& axis = *valueAxes_[a];
    if (axis.min() != plan[a].range.low || axis.max() != plan[a].range.high) return true;
  }
  return false;
}

void TrendPlot::ApplyAxes(std::vector<PlannedAxis> plan) {
  if (!SameAxes(plan)) {
    RemoveValueAxes();
    for (std::size_t a = 0; a < plan.size(); ++a) {
      auto* axis = new QValueAxis;
      axis->setTitleText(QString::fromStdString(plan[a].title));
      // One set of grid lines: more would not line up.
      axis->setGridLineVisible(a == 0);
      chart_->addAxis(axis, a % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
      for (const std::size_t trace : plan[a].traces) {
        traces_[trace].series->attachAxis(axis);
      }
      // An axis of one trace takes its colour, so the eye finds which scale is whose.
      if (plan[a].traces.size() == 1) {
        const QColor colour = traces_[plan[a].traces.front()].series->color();
        axis->setLabelsColor(colour);
        axis->setTitleBrush(colour);
      }
      valueAxes_.push_back(axis);
    }
    // Moving axes shows the legend entries of hidden traces again, ungreyed.
    for (Trace& trace : traces_) ShowVisibility(trace);
  }
  for (std::size_t a = 0; a < plan.size(); ++a) {
    const AxisRange& range = plan[a].range;
    QValueAxis& axis = *valueAxes_[a];
    const QString format = QString("%.%1f").arg(range.decimals);
    if (axis.labelFormat() != format) axis.setLabelFormat(format);
    if (axis.min() != range.low || axis.max() != range.high) axis.setRange(range.low, range.high);
    if (axis.tickCount() != range.ticks) axis.setTickCount(range.ticks);
  }
  plan_ = std::move(plan);
}

void TrendPlot::RemoveValueAxes() {
  for (QValueAxis* axis : valueAxes_) {
    chart_->removeAxis(axis);
    delete axis;
  }
  valueAxes_.clear();
  plan_.clear();
}

bool& TrendPlot::Hidden(const MonitorRow& row) {
  return hiddenRows_[std::size_t(&row - kMonitorRows.data())];
}

void TrendPlot::ShowVisibility(Trace& trace) {
  const bool visible = !Hidden(*trace.row);
  trace.series->setVisible(visible);
  // A hidden trace keeps its legend entry, greyed, to be clicked back.
  for (QLegendMarker* marker : chart_->legend()->markers(trace.series)) {
    marker->setVisible(true);
    QColor label = palette().color(QPalette::WindowText);
    QBrush brush = marker->brush();
    QColor fill = brush.color();
    label.setAlphaF(visible ? 1.0 : 0.4);
    fill.setAlphaF(visible ? 1.0 : 0.25);
    brush.setColor(fill);
    marker->setLabelBrush(label);
    marker->setBrush(brush);
    QPen pen = marker->pen();
    pen.setColor(fill);
    marker->setPen(pen);
  }
}

void TrendPlot::SetTraceVisible(int row, bool visible) {
  if (row < 0 || std::size_t(row) >= traces_.size()) return;
  Trace& trace = traces_[std::size_t(row)];
  Hidden(*trace.row) = !visible;
  ShowVisibility(trace);
  Redraw();
}

bool TrendPlot::TraceVisible(int row) const {
  return row >= 0 && std::size_t(row) < traces_.size() &&
         traces_[std::size_t(row)].series->isVisible();
}

void TrendPlot::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (!paused) zoom_.reset();
  PauseButton->setChecked(paused);
  PauseButton->setText(paused ? "Resume plot" : "Pause plot");
  view_->SetSpanChoosing(paused);
  emit PausedChanged(paused);
}

void TrendPlot::SetWindow(Window window) {
  window_ = window;
  WindowChoice->setCurrentIndex(int(window));
  zoom_.reset();
  Redraw();
}

void TrendPlot::SetScaling(AxisScaling scaling) {
  scaling_ = scaling;
  FitEachTrace->setChecked(scaling == AxisScaling::PerTrace);
  Redraw();
}

void TrendPlot::ZoomTo(double from, double to) {
  if (!paused_ || !(to > from)) return;
  zoom_ = {latest_ + from, latest_ + to};
  Redraw();
}

void TrendPlot::BackToLive() {
  zoom_.reset();
  Redraw();
  SetPaused(false);
}

int TrendPlot::PointCount(int row) const {
  return row >= 0 && std::size_t(row) < traces_.size() ? traces_[std::size_t(row)].series->count()
                                                       : 0;
}

QStringList TrendPlot::ValueAxisTitles() const {
  QStringList titles;
  for (const QValueAxis* axis : valueAxes_) titles << axis->titleText();
  return titles;
}

std::pair<double, double> TrendPlot::TimeRange() const {
  return {time_->min(), time_->max()};
}

QList<ReadoutLine> TrendPlot::ReadoutAt(double time) const {
  QList<ReadoutLine> lines;
  const char point = DecimalPoint();
  lines.append({QString::fromStdString(FixedDecimal(time, 1, point)) + " s", QColor()});
  for (const Trace& trace : traces_) {
    if (!trace.series->isVisible()) continue;
    // Nothing before a trace's first sample: the cursor is ahead of what was recorded.
    const Bracket bracket = BracketAt(trace.points, latest_ + time);
    const std::optional<TracePoint> nearest =
        bracket.before ? bracket.Nearest(latest_ + time) : std::nullopt;
    const QString value =
        nearest ? QString::fromStdString(FixedDecimal(nearest->value, trace.row->decimals, point))
                : QString("-");
    lines.append({FromView(trace.row->name) + ": " + value + " " + FromView(trace.row->unit),
                  trace.series->color()});
  }
  return lines;
}

QImage TrendPlot::Image() const {
  return view_->grab().toImage();
}

void TrendPlot::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_P) {
    SetPaused(!paused_);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qalt
