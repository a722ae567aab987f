#pragma once

#include <QHash>
#include <QPointF>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <vector>

#include "monitor/sample_log.h"

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;
QT_END_NAMESPACE

namespace qalt {

// A live plot of the shown monitor page over the last minute: one trace per row, one value axis
// per unit, all sharing the time axis, which counts seconds back from now. Pausing freezes the
// view; samples still come in and show when it resumes. Each tick hands every trace its points
// at once and moves a value axis only when a trace leaves it, so a tick redraws each trace once.
class TrendPlot final : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kWindowSeconds = 60.0;

  explicit TrendPlot(QWidget* parent = nullptr);

  // Starts over with the traces of a page.
  void ShowPage(int page);
  int Page() const { return page_; }
  // Adds a tick's sample when it belongs to the shown page and the plot is not paused.
  void AddSample(const MonitorSample& sample);
  // Redraws the shown page's last minute from the log.
  void Rebuild(const SampleLog& log);

  bool Paused() const { return paused_; }
  void SetPaused(bool paused);
  // Points drawn in one trace, for the ones who check the window slides.
  int PointCount(int row) const;

  QPushButton* PauseButton;

 signals:
  void PausedChanged(bool paused);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Append(const MonitorSample& sample);
  // Drops what is older than the window, fits the value axes, and redraws every trace.
  void Redraw(double now);

  struct Trace {
    QLineSeries* series;
    QValueAxis* axis;
    std::vector<QPointF> points;  // x: seconds since the monitor started
  };

  QChart* chart_;
  QChartView* view_;
  QValueAxis* time_;
  std::vector<Trace> traces_;
  QHash<QString, QValueAxis*> unitAxes_;
  int page_ = -1;
  bool paused_ = false;
};

}  // namespace qalt
