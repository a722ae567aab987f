// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "gui/monitor/trend_view.h"
#include "monitor/monitor_pages.h"
#include "monitor/plot_axes.h"
#include "monitor/sample_log.h"
#include "monitor/trace_points.h"

namespace qalt {

// A live plot of the shown monitor page: one trace per row, sharing the time axis, which counts
// seconds back from the latest sample. Value axes are one per unit, or one per trace with "Fit
// each trace". A click on a legend entry hides or shows its trace; hovering reads every shown
// trace at the cursor. Pausing freezes the view while samples still come in; paused, a drag
// zooms into a span of time and a double click goes back to live. The traces keep as many
// samples as the sample log does, and each tick draws at most two points per pixel column of
// them, so the whole log costs little more to draw than a minute.
class TrendPlot final : public QWidget {
  Q_OBJECT

 public:
  // The time windows of the toolbar, in its order.
  enum class Window { TenSeconds, OneMinute, FiveMinutes, WholeLog };
  static constexpr std::array<double, 3> kWindowSeconds = {10, 60, 300};

  explicit TrendPlot(QWidget* parent = nullptr);

  // Starts over with the traces of a page.
  void ShowPage(int page);
  // The same, drawn at once from the log: its axes are laid out once, for what the log holds.
  void ShowPage(int page, const SampleLog& log);
  int Page() const { return page_; }
  // Adds a tick's sample when it belongs to the shown page and the plot is not paused.
  void AddSample(const MonitorSample& sample);
  // The same for several samples, in the order they came, drawn once.
  void AddSamples(std::span<const MonitorSample> samples);
  // Redraws the shown page from the log.
  void Rebuild(const SampleLog& log);

  bool Paused() const { return paused_; }
  void SetPaused(bool paused);
  void SetWindow(Window window);
  void SetScaling(AxisScaling scaling);
  // Hides or shows the trace of a row of the page; the choice holds for the rest of the run.
  void SetTraceVisible(int row, bool visible);
  bool TraceVisible(int row) const;
  // Paused, shows only the span between two times of the time axis; live, does nothing.
  void ZoomTo(double from, double to);
  // Leaves a zoom and a pause behind.
  void BackToLive();

  // Points drawn in one trace, for the ones who check the window slides.
  int PointCount(int row) const;
  // The points drawn for a row of the page, in seconds before the latest sample.
  QList<QPointF> DrawnPoints(int row) const;
  // The shaded stretches where no samples came, in seconds before the latest sample.
  QList<QPointF> GapOutline() const { return View()->Content().gapOutline; }
  // The value axes' titles, and the time axis's range, as drawn.
  QStringList ValueAxisTitles() const;
  std::pair<double, double> TimeRange() const;
  // The readout at a time of the time axis: the time, then every shown trace's nearest sample.
  QList<ReadoutLine> ReadoutAt(double time) const;
  // The chart as it is on screen.
  QImage Image() const;

  TrendView* View() const { return view_; }
  QComboBox* WindowChoice;
  QCheckBox* FitEachTrace;
  QPushButton* PauseButton;

 signals:
  void PausedChanged(bool paused);
  // The traces were given new points to draw.
  void Drawn();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Trace {
    const MonitorRow* row;
    QColor colour;
    TracePoints points;
  };

  // Every text of the toolbar in the window's language.
  void Retranslate();
  QString PauseCaption() const;
  // The traces of a page in place of those shown, without points.
  void ReplaceTraces(int page);
  // The shown page's points from the log, not yet drawn.
  void Refill(const SampleLog& log);
  void Append(const MonitorSample& sample);
  // Fits the value axes to what the window shows and redraws every shown trace.
  void Redraw();
  // The span of the time axis in seconds since the monitor started.
  std::pair<double, double> ShownSpan() const;
  // The shaded stretches of the shown span, in seconds before the latest sample.
  QList<QPointF> GapsBetween(double from, double to) const;
  bool& Hidden(const MonitorRow& row);
  bool Hidden(const MonitorRow& row) const;

  TrendView* view_;
  QLabel* windowLabel_;
  std::vector<Trace> traces_;
  std::vector<PlannedAxis> plan_;
  std::array<bool, kMonitorRows.size()> hiddenRows_{};
  int page_ = -1;
  double latest_ = 0;  // the time of the latest sample plotted
  bool paused_ = false;
  Window window_ = Window::OneMinute;
  AxisScaling scaling_ = AxisScaling::PerUnit;
  std::optional<std::pair<double, double>> zoom_;
  // Reused by every redraw, so a tick allocates nothing.
  std::vector<std::vector<TracePoint>> decimated_;  // one per trace
};

}  // namespace qalt
