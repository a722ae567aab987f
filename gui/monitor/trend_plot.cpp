#include "gui/monitor/trend_plot.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <limits>

#include "monitor/monitor_pages.h"

namespace qalt {

TrendPlot::TrendPlot(QWidget* parent)
    : QWidget(parent), chart_(new QChart), time_(new QValueAxis(this)) {
  setObjectName("TrendPlot");
  chart_->legend()->setAlignment(Qt::AlignTop);
  chart_->setMargins(QMargins(4, 4, 4, 4));
  // Seconds back from now: the axis stands still while the traces move along it.
  time_->setTitleText("s");
  time_->setLabelFormat("%.0f");
  time_->setRange(-kWindowSeconds, 0);
  time_->setTickCount(7);
  chart_->addAxis(time_, Qt::AlignBottom);
  view_ = new QChartView(chart_, this);
  view_->setRenderHint(QPainter::Antialiasing, false);

  PauseButton = new QPushButton("Pause plot", this);
  PauseButton->setObjectName("PausePlot");
  PauseButton->setCheckable(true);
  PauseButton->setToolTip("Freeze the plot; polling goes on (key P)");
  connect(PauseButton, &QPushButton::toggled, this, &TrendPlot::SetPaused);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(PauseButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
}

void TrendPlot::ShowPage(int page) {
  for (Trace& trace : traces_) {
    chart_->removeSeries(trace.series);
    delete trace.series;
  }
  traces_.clear();
  for (QValueAxis* axis : unitAxes_) {
    chart_->removeAxis(axis);
    delete axis;
  }
  unitAxes_.clear();
  page_ = page;

  int axesOnTheLeft = 0;
  for (const MonitorRow& row : MonitorRows(page)) {
    const QString unit = QString::fromUtf8(row.unit.data(), qsizetype(row.unit.size()));
    auto* series = new QLineSeries;
    series->setName(QString::fromUtf8(row.name.data(), qsizetype(row.name.size())) + " [" + unit +
                    "]");
    chart_->addSeries(series);
    QValueAxis*& axis = unitAxes_[unit];
    if (!axis) {
      axis = new QValueAxis;
      axis->setTitleText(unit);
      axis->setLabelFormat("%g");
      axis->setRange(0, 1);
      chart_->addAxis(axis, axesOnTheLeft++ % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    series->attachAxis(time_);
    series->attachAxis(axis);
    traces_.push_back({series, axis, {}});
  }
}

void TrendPlot::Append(const MonitorSample& sample) {
  const double t = double(sample.timeMs) / 1000.0;
  for (std::size_t i = 0; i < traces_.size() && i < sample.values.size(); ++i) {
    if (sample.values[i]) traces_[i].points.emplace_back(t, *sample.values[i]);
  }
}

void TrendPlot::AddSample(const MonitorSample& sample) {
  if (paused_ || sample.page != page_) return;
  Append(sample);
  Redraw(double(sample.timeMs) / 1000.0);
}

void TrendPlot::Rebuild(const SampleLog& log) {
  for (Trace& trace : traces_) trace.points.clear();
  const auto& samples = log.Samples();
  if (samples.empty()) return;
  const double now = double(samples.back().timeMs) / 1000.0;
  for (const MonitorSample& sample : samples) {
    if (sample.page == page_ && double(sample.timeMs) / 1000.0 >= now - kWindowSeconds) {
      Append(sample);
    }
  }
  Redraw(now);
}

void TrendPlot::Redraw(double now) {
  QHash<QValueAxis*, std::pair<double, double>> ranges;
  for (Trace& trace : traces_) {
    const auto fresh =
        std::find_if(trace.points.begin(), trace.points.end(),
                     [&](const QPointF& p) { return p.x() >= now - kWindowSeconds; });
    trace.points.erase(trace.points.begin(), fresh);
    auto range = ranges.value(
        trace.axis, {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()});
    for (const QPointF& point : trace.points) {
      range.first = std::min(range.first, point.y());
      range.second = std::max(range.second, point.y());
    }
    ranges.insert(trace.axis, range);
  }
  // An axis moves only when a trace leaves it or fills less than a third of it.
  for (auto it = ranges.begin(); it != ranges.end(); ++it) {
    const auto [low, high] = it.value();
    QValueAxis* axis = it.key();
    if (low > high) continue;
    const double span = axis->max() - axis->min();
    const bool outside = low < axis->min() || high > axis->max();
    const bool tooWide = (high - low) * 3 < span && span > 2e-3;
    if (!outside && !tooWide) continue;
    const double margin = std::max(1e-3, (high - low) * 0.1);
    axis->setRange(low - margin, high + margin);
    axis->applyNiceNumbers();
  }
  QList<QPointF> shown;
  for (Trace& trace : traces_) {
    shown.clear();
    shown.reserve(qsizetype(trace.points.size()));
    for (const QPointF& point : trace.points) shown.append({point.x() - now, point.y()});
    trace.series->replace(shown);
  }
}

void TrendPlot::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  PauseButton->setChecked(paused);
  PauseButton->setText(paused ? "Resume plot" : "Pause plot");
  emit PausedChanged(paused);
}

int TrendPlot::PointCount(int row) const {
  return row >= 0 && std::size_t(row) < traces_.size() ? traces_[std::size_t(row)].series->count()
                                                       : 0;
}

void TrendPlot::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_P) {
    SetPaused(!paused_);
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qalt
