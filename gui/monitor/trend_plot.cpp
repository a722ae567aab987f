// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/monitor/trend_plot.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/core_text.h"
#include "monitor/fixed_decimal.h"

namespace qalt {
namespace {

// The shortest span of time drawn: a plot of the first samples is not stretched over a blink.
constexpr double kShortestSpanSeconds = 10;
// Time labels about this many to a plot, on round steps.
constexpr double kTimeLabels = 6;
// Lower limit for the column count in Redraw, which matters while the view is narrow or has no
// proper width yet.
constexpr int kFewestColumns = 100;
// Five missed polls: no samples for longer than this is a gap the plot shades.
constexpr double kGapSeconds = 1.0;
// Each trace's colour, by its row on the page.
constexpr std::array<QRgb, 5> kTraceColours = {0x99ca53, 0xf6a625, 0x6d5fd5, 0xbf593e, 0x209fdf};

// The number formatting takes a single char, so a locale whose decimal point is longer or not
// ASCII falls back to a full stop.
char DecimalPoint() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
}

}  // namespace

TrendPlot::TrendPlot(QWidget* parent) : QWidget(parent), view_(new TrendView(this)) {
  setObjectName("TrendPlot");
  view_->ReadoutAt = [this](double time) { return ReadoutAt(time); };
  connect(view_, &TrendView::SpanChosen, this, &TrendPlot::ZoomTo);
  connect(view_, &TrendView::BackToLiveAsked, this, &TrendPlot::BackToLive);
  connect(view_, &TrendView::LegendEntryClicked, this,
          [this](int row) { SetTraceVisible(row, !TraceVisible(row)); });

  WindowChoice = new QComboBox(this);
  WindowChoice->setObjectName("TimeWindow");
  // The entries are added empty, one for each Window value; Retranslate fills in their captions.
  // The index is set before the signal is connected, so SetWindow does not run until the widgets
  // it needs exist.
  for (int i = 0; i <= int(Window::WholeLog); ++i) WindowChoice->addItem(QString());
  WindowChoice->setCurrentIndex(int(window_));
  connect(WindowChoice, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetWindow(Window(index)); });
  FitEachTrace = new QCheckBox(this);
  FitEachTrace->setObjectName("FitEachTrace");
  connect(FitEachTrace, &QCheckBox::toggled, this,
          [this](bool on) { SetScaling(on ? AxisScaling::PerTrace : AxisScaling::PerUnit); });
  PauseButton = new QPushButton(this);
  PauseButton->setObjectName("PausePlot");
  PauseButton->setCheckable(true);
  connect(PauseButton, &QPushButton::toggled, this, &TrendPlot::SetPaused);
  windowLabel_ = new QLabel(this);

  auto* tools = new QHBoxLayout;
  tools->addWidget(windowLabel_);
  tools->addWidget(WindowChoice);
  tools->addSpacing(12);
  tools->addWidget(FitEachTrace);
  tools->addStretch();
  tools->addWidget(PauseButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(tools);
  Retranslate();
  // Runs last because it redraws, which needs the view and the controls in place.
  SetWindow(window_);
}

void TrendPlot::ShowPage(int page) {
  ReplaceTraces(page);
  Redraw();
}

// Switches the page and fills it from the log with a single redraw, so earlier samples of that
// page show at once.
void TrendPlot::ShowPage(int page, const SampleLog& log) {
  ReplaceTraces(page);
  Refill(log);
  Redraw();
}

// Leaves the plot empty for the new page. The old axis plan is dropped so that it does not
// influence the new page's axes, and the zoom goes because it refers to times of the old traces.
// Pause, window and hidden rows are kept.
void TrendPlot::ReplaceTraces(int page) {
  traces_.clear();
  plan_.clear();
  page_ = page;
  latest_ = 0;
  zoom_.reset();
  for (const MonitorRow& row : MonitorRows(page)) {
    // The colour index is the number of traces so far, so it follows the row on the page and
    // starts over after the fifth.
    traces_.push_back({&row, QColor(kTraceColours[traces_.size() % kTraceColours.size()]), {}});
  }
}

void TrendPlot::Append(const MonitorSample& sample) {
  const double t = double(sample.timeMs) / 1000.0;
  latest_ = std::max(latest_, t);
  for (std::size_t i = 0; i < traces_.size() && i < sample.values.size(); ++i) {
    // A value that was not read adds no point to its trace, though the sample's time still moves
    // `latest_` on.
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
  // Samples arriving during a pause are dropped here, not stored; the plot gets them back when
  // Rebuild reads the log after resuming.
  if (paused_) return;
  bool added = false;
  for (const MonitorSample& sample : samples) {
    if (sample.page != page_) continue;
    Append(sample);
    added = true;
  }
  // One redraw serves the whole batch, and a batch holding only other pages' samples causes none.
  if (added) Redraw();
}

void TrendPlot::Rebuild(const SampleLog& log) {
  Refill(log);
  Redraw();
}

// `latest_` starts again from zero and is found anew from the samples of this page, so it matches
// the refilled points. The caller has to redraw.
void TrendPlot::Refill(const SampleLog& log) {
  for (Trace& trace : traces_) trace.points.clear();
  latest_ = 0;
  for (const MonitorSample& sample : log.Samples()) {
    if (sample.page == page_) Append(sample);
  }
}

// Times are seconds since the start of the run, and a zoom overrides the chosen window. The whole
// log spans at least ten seconds: with the first point at 0 and the latest at 4 the span is -6 to
// 4, with the latest at 60 it is 0 to 60.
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

// Thins each visible trace to the plot's width, plans the value axes from what is left, then hands
// the view its complete content. Whatever changes traces, span, scaling or visibility has to end
// up here to be seen.
void TrendPlot::Redraw() {
  const auto [from, to] = ShownSpan();
  const int columns = std::max(kFewestColumns, view_->PlotArea().width());
  std::vector<TraceForAxes> forAxes;
  decimated_.resize(traces_.size());
  for (std::size_t i = 0; i < traces_.size(); ++i) {
    const Trace& trace = traces_[i];
    // Hidden traces keep their entry, without points or a range, so that the indices in the plan
    // still match those of `traces_`.
    const bool visible = !Hidden(*trace.row);
    decimated_[i].clear();
    if (visible) {
      DecimateInto(trace.points, PointsBetween(trace.points, from, to), from, to, columns,
                   decimated_[i]);
    }
    // Every column's lowest and highest are drawn: what is drawn spans what is shown.
    forAxes.push_back({CoreText(trace.row->name).toStdString(),
                       CoreText(trace.row->unit).toStdString(), visible,
                       visible ? SpanOf(decimated_[i]) : std::nullopt});
  }
  // The previous plan goes in along with the new ranges, so `plan_` has to survive from one redraw
  // to the next.
  plan_ = PlanAxes(forAxes, scaling_, plan_);

  // Refilled in place: a tick reuses the storage of the one before.
  PlotContent content = view_->TakeContent();
  // The view works in seconds relative to the latest sample: with the latest at 100 and a 60 s
  // window, the axis runs from -60 to 0.
  content.timeLow = from - latest_;
  content.timeHigh = to - latest_;
  content.timeStep = NiceStep((to - from) / kTimeLabels);
  content.axes.resize(plan_.size());
  for (std::size_t a = 0; a < plan_.size(); ++a) {
    const PlannedAxis& planned = plan_[a];
    DrawnAxis& axis = content.axes[a];
    axis.title = QString::fromStdString(planned.title);
    axis.low = planned.range.low;
    axis.high = planned.range.high;
    axis.ticks = planned.range.ticks;
    axis.decimals = planned.range.decimals;
    // An axis of one trace takes its colour, so the eye finds which scale is whose.
    axis.colour = planned.traces.size() == 1 ? traces_[planned.traces.front()].colour : QColor();
  }
  content.traces.resize(traces_.size());
  for (std::size_t i = 0; i < traces_.size(); ++i) {
    const Trace& trace = traces_[i];
    DrawnTrace& drawn = content.traces[i];
    drawn.label = CoreText(trace.row->name) + " [" + CoreText(trace.row->unit) + "]";
    drawn.colour = trace.colour;
    drawn.visible = !Hidden(*trace.row);
    // A trace that no planned axis lists stays on index 0.
    drawn.axis = 0;
    for (std::size_t a = 0; a < plan_.size(); ++a) {
      const std::vector<std::size_t>& on = plan_[a].traces;
      if (std::find(on.begin(), on.end(), i) != on.end()) drawn.axis = a;
    }
    drawn.points.clear();
    drawn.points.reserve(qsizetype(decimated_[i].size()));
    for (const TracePoint& point : decimated_[i]) {
      drawn.points.append({point.time - latest_, point.value});
    }
  }
  content.gapOutline = GapsBetween(from, to);
  // The signal comes after the view has its content, so a listener that reads DrawnPoints or
  // TimeRange gets the new drawing.
  view_->Show(std::move(content));
  emit Drawn();
}

// Each gap adds four corners in outline order, with x relative to the latest sample and y from 0
// to 1 instead of in an axis's values. With the latest at 100, a gap from 90 to 93 gives corners
// at x -10 and -7.
QList<QPointF> TrendPlot::GapsBetween(double from, double to) const {
  QList<QPointF> outline;
  if (traces_.empty()) return outline;
  // Every trace of a page is sampled at the same instants.
  const TracePoints& points = traces_.front().points;
  for (const TimeSpan& gap : GapsIn(points, PointsBetween(points, from, to), kGapSeconds)) {
    const double start = gap.from - latest_;
    const double end = gap.to - latest_;
    outline.append({{start, 0}, {start, 1}, {end, 1}, {end, 0}});
  }
  return outline;
}

// The flag's index is the row's position in `kMonitorRows`, so a hidden trace stays hidden when
// its page is shown again. The reference must point into that table; a copy of the row would give
// a meaningless index.
bool& TrendPlot::Hidden(const MonitorRow& row) {
  return hiddenRows_[std::size_t(&row - kMonitorRows.data())];
}

bool TrendPlot::Hidden(const MonitorRow& row) const {
  return hiddenRows_[std::size_t(&row - kMonitorRows.data())];
}

void TrendPlot::SetTraceVisible(int row, bool visible) {
  if (row < 0 || std::size_t(row) >= traces_.size()) return;
  Hidden(*traces_[std::size_t(row)].row) = !visible;
  Redraw();
}

bool TrendPlot::TraceVisible(int row) const {
  return row >= 0 && std::size_t(row) < traces_.size() && !Hidden(*traces_[std::size_t(row)].row);
}

void TrendPlot::SetPaused(bool paused) {
  // Setting the button below raises toggled, which calls this method again; as `paused_` already
  // has the new value, that call ends here.
  if (paused_ == paused) return;
  paused_ = paused;
  if (!paused) zoom_.reset();
  PauseButton->setChecked(paused);
  PauseButton->setText(PauseCaption());
  view_->SetSpanChoosing(paused);
  // Resuming does not redraw by itself. The signal goes out last, with `paused_` already changed,
  // and the monitor answers it by rebuilding the plot from the log.
  emit PausedChanged(paused);
}

void TrendPlot::SetWindow(Window window) {
  window_ = window;
  // When called from code, a changed index calls this method once more through the combo box; the
  // nested call finds the index already set and goes no deeper.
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
  // Zooming is for a paused plot. The comparison is written so that an empty or reversed span is
  // refused, and one with NaN too.
  if (!paused_ || !(to > from)) return;
  // The view's times are relative to the latest sample, but the zoom is kept in run time: with the
  // latest at 120, -30 to -10 becomes 90 to 110.
  zoom_ = {latest_ + from, latest_ + to};
  Redraw();
}

void TrendPlot::BackToLive() {
  zoom_.reset();
  // Drawn here because SetPaused does not draw, and returns at once if the plot is not paused.
  Redraw();
  SetPaused(false);
}

// Counts the points left after thinning, not the samples recorded; a hidden trace has none.
int TrendPlot::PointCount(int row) const {
  return int(DrawnPoints(row).size());
}

QList<QPointF> TrendPlot::DrawnPoints(int row) const {
  const std::vector<DrawnTrace>& drawn = view_->Content().traces;
  return row >= 0 && std::size_t(row) < drawn.size() ? drawn[std::size_t(row)].points
                                                     : QList<QPointF>();
}

QStringList TrendPlot::ValueAxisTitles() const {
  QStringList titles;
  for (const DrawnAxis& axis : view_->Content().axes) titles << axis.title;
  return titles;
}

std::pair<double, double> TrendPlot::TimeRange() const {
  return {view_->Content().timeLow, view_->Content().timeHigh};
}

QList<ReadoutLine> TrendPlot::ReadoutAt(double time) const {
  QList<ReadoutLine> lines;
  const char point = DecimalPoint();
  lines.append({tr("%1 s", "the readout's time, in seconds before the latest sample")
                    .arg(QString::fromStdString(FixedDecimal(time, 1, point))),
                QColor()});
  for (const Trace& trace : traces_) {
    if (Hidden(*trace.row)) continue;
    // Nothing before a trace's first sample: the cursor is ahead of what was recorded.
    const Bracket bracket = BracketAt(trace.points, latest_ + time);
    // Without a point before the cursor the line shows a dash, even if a later point is near: for
    // a trace starting at 5 s, a cursor at 3 s reads "-".
    const std::optional<TracePoint> nearest =
        bracket.before ? bracket.Nearest(latest_ + time) : std::nullopt;
    const QString value =
        nearest ? QString::fromStdString(FixedDecimal(nearest->value, trace.row->decimals, point))
                : QString("-");
    lines.append(
        {CoreText(trace.row->name) + ": " + value + " " + CoreText(trace.row->unit), trace.colour});
  }
  return lines;
}

// Grabs only the view, so the row of controls below the plot is not in the picture.
QImage TrendPlot::Image() const {
  return view_->grab().toImage();
}

void TrendPlot::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    Retranslate();
    Redraw();  // the legend and the axis titles name the traces
  }
  QWidget::changeEvent(event);
}

void TrendPlot::Retranslate() {
  // The order must follow the Window values, since the combo box index is cast straight to Window.
  const QStringList windows = {tr("10 s"), tr("60 s"), tr("5 min"), tr("All samples")};
  for (int i = 0; i < windows.size() && i < WindowChoice->count(); ++i) {
    WindowChoice->setItemText(i, windows[i]);
  }
  WindowChoice->setToolTip(tr("How far back the plot reaches"));
  windowLabel_->setText(tr("Window:"));
  FitEachTrace->setText(tr("Fit each trace"));
  FitEachTrace->setToolTip(
      tr("Give every trace a scale of its own, so small and large quantities "
         "can be read side by side"));
  PauseButton->setText(PauseCaption());
  PauseButton->setToolTip(
      tr("Freeze the plot; polling goes on (key P). Paused, drag across the plot to zoom in time; "
         "a double click returns to live."));
}

QString TrendPlot::PauseCaption() const {
  // Depends on `paused_`, so SetPaused changes that before it asks for the caption.
  return paused_ ? tr("Resume plot") : tr("Pause plot");
}

void TrendPlot::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_P) {
    SetPaused(!paused_);
    // The key counts as handled; passed to the base class it would be ignored and go on to the
    // parent widget.
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qalt
