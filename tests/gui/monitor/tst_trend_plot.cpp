// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>

#include "gui/monitor/sheet_plot_splitter.h"
#include "gui/monitor/trend_plot.h"
#include "support/gui_rig.h"

using namespace std::chrono_literals;

namespace qalt {

class TestTrendPlot : public QObject {
  Q_OBJECT

 private slots:
  void legendClickHidesATraceAndItsOwnAxis();
  void readoutGivesEveryShownTraceAtTheCursor_data();
  void readoutGivesEveryShownTraceAtTheCursor();
  void timeWindowReachesBack_data();
  void timeWindowReachesBack();
  void wholeHourIsDrawnByColumn();
  void zoomOnlyWhilePausedAndDoubleClickGoesLive();
  void gridTakesItsRowsAndThePlotTheRest();
  void stretchWithoutSamplesIsShaded();
  void shadingGoesWithItsStretch();
  void hiddenTraceComesBackWhole_data();
  void hiddenTraceComesBackWhole();
  void pageShownFromTheLogIsDrawnAsRebuilt();

 private:
  // A "Pulse" sample: feedback near a million pulses, an error of tens.
  static MonitorSample PulseSample(std::int64_t timeMs, double feedback, double error) {
    return {timeMs, 1, {feedback, feedback + 3, feedback - 2, 250.0, error}};
  }
  // A click on the legend entry of a row.
  static void ClickLegend(TrendPlot& plot, int row) {
    QTest::mouseClick(plot.View(), Qt::LeftButton, {}, plot.View()->LegendEntry(row).center());
  }
};

void TestTrendPlot::legendClickHidesATraceAndItsOwnAxis() {
  TrendPlot plot;
  plot.ShowPage(1);
  for (int i = 0; i < 5; ++i) plot.AddSample(PulseSample(i * 200, 1e6 + i * 100, 10 - i));
  QCOMPARE(plot.ValueAxisTitles(), (QStringList{"Pulse", "Hz"}));

  ClickLegend(plot, 3);  // the frequency, alone on its axis
  QVERIFY(!plot.TraceVisible(3));
  QCOMPARE(plot.ValueAxisTitles(), QStringList{"Pulse"});
  ClickLegend(plot, 4);  // the error shares its axis with the positions
  QCOMPARE(plot.ValueAxisTitles(), QStringList{"Pulse"});

  plot.FitEachTrace->click();
  QCOMPARE(plot.ValueAxisTitles(),
           (QStringList{"Position feedback [Pulse]", "Position command without gear [Pulse]",
                        "Position command with gear [Pulse]"}));

  ClickLegend(plot, 4);
  QVERIFY(plot.TraceVisible(4));
  QCOMPARE(plot.ValueAxisTitles().last(), QString("Position error [Pulse]"));
  // A hidden trace's entry stays, greyed, to be clicked back.
  QVERIFY(plot.View()->LegendTextColour(3).alphaF() < 0.5);
  QCOMPARE(plot.View()->LegendTextColour(4).alphaF(), 1.0);

  // The choice holds when the page comes back.
  plot.ShowPage(0);
  plot.ShowPage(1);
  QVERIFY(!plot.TraceVisible(3));
  QVERIFY(plot.TraceVisible(4));
}

void TestTrendPlot::readoutGivesEveryShownTraceAtTheCursor_data() {
  QTest::addColumn<double>("time");  // seconds before the latest sample, at 0.4 s
  QTest::addColumn<QStringList>("lines");
  // Samples at 0, 0.2 and 0.4 s.
  QTest::newRow("on the latest sample")
      << 0.0 << QStringList{"0.0 s", "Speed: 30 RPM", "Current: 1.5 A", "Torque command: 0.03 V"};
  QTest::newRow("between two, nearer the earlier")
      << -0.33
      << QStringList{"-0.3 s", "Speed: 10 RPM", "Current: 0.5 A", "Torque command: 0.01 V"};
  QTest::newRow("between two, nearer the later")
      << -0.27
      << QStringList{"-0.3 s", "Speed: 20 RPM", "Current: 1.0 A", "Torque command: 0.02 V"};
  QTest::newRow("before the first sample")
      << -5.0 << QStringList{"-5.0 s", "Speed: - RPM", "Current: - A", "Torque command: - V"};
}

void TestTrendPlot::readoutGivesEveryShownTraceAtTheCursor() {
  QFETCH(double, time);
  TrendPlot plot;
  plot.ShowPage(0);
  for (int i = 1; i <= 3; ++i) {
    plot.AddSample({(i - 1) * 200, 0, {10.0 * i, 0.5 * i, 0.0, 0.01 * i}});
  }
  plot.SetTraceVisible(2, false);  // "Speed command" is hidden: no line for it

  QStringList lines;
  for (const ReadoutLine& line : plot.ReadoutAt(time)) lines << line.text;

  QTEST(lines, "lines");
}

void TestTrendPlot::timeWindowReachesBack_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<double>("from");
  QTest::newRow("10 s") << int(TrendPlot::Window::TenSeconds) << -10.0;
  QTest::newRow("60 s") << int(TrendPlot::Window::OneMinute) << -60.0;
  QTest::newRow("5 min") << int(TrendPlot::Window::FiveMinutes) << -300.0;
  QTest::newRow("all samples") << int(TrendPlot::Window::WholeLog) << -1000.0;
}

// 1000 s of samples, five a second: each window shows what it reaches and nothing older.
void TestTrendPlot::timeWindowReachesBack() {
  QFETCH(int, window);
  QFETCH(double, from);
  TrendPlot plot;
  plot.ShowPage(1);
  SampleLog log;
  for (std::int64_t t = 0; t <= 1'000'000; t += 200) log.Add(PulseSample(t, double(t), 0));
  plot.Rebuild(log);

  plot.WindowChoice->setCurrentIndex(window);

  QCOMPARE(plot.TimeRange().first, from);
  QCOMPARE(plot.TimeRange().second, 0.0);
  const QList<QPointF> series = plot.DrawnPoints(0);
  QVERIFY(series.count() > 0);
  QVERIFY(series.at(0).x() >= from);
  QCOMPARE(series.at(series.count() - 1).x(), 0.0);
}

// An hour of samples fills the log; drawn whole, each trace has two points per pixel column at
// most, and a single sample's spike among them is still drawn.
void TestTrendPlot::wholeHourIsDrawnByColumn() {
  TrendPlot plot;
  plot.resize(900, 300);
  plot.ShowPage(1);
  SampleLog log;
  const std::size_t samples = SampleLog::kDefaultCapacity;
  for (std::size_t i = 0; i < samples; ++i) {
    log.Add(PulseSample(std::int64_t(i) * 200, 1e6, i == 9000 ? 77 : 0));
  }
  plot.Rebuild(log);
  plot.SetWindow(TrendPlot::Window::WholeLog);

  const QList<QPointF> points = plot.DrawnPoints(4);
  QVERIFY(points.count() <= 2 * plot.width() + 2);
  QVERIFY(std::any_of(points.begin(), points.end(), [](QPointF p) { return p.y() == 77; }));
  QCOMPARE(plot.TimeRange().first, -(double(samples) - 1) * 0.2);
}

void TestTrendPlot::zoomOnlyWhilePausedAndDoubleClickGoesLive() {
  TrendPlot plot;
  plot.resize(900, 300);
  plot.show();
  QVERIFY(QTest::qWaitForWindowExposed(&plot));
  plot.ShowPage(1);
  for (int i = 0; i < 100; ++i) plot.AddSample(PulseSample(i * 200, 1e6, 0));

  plot.ZoomTo(-5, -2);
  QCOMPARE(plot.TimeRange(), std::make_pair(-60.0, 0.0));

  plot.SetPaused(true);
  plot.ZoomTo(-5, -2);
  QCOMPARE(plot.TimeRange(), std::make_pair(-5.0, -2.0));
  plot.AddSample(PulseSample(100 * 200, 1e6, 0));  // paused: not drawn
  QCOMPARE(plot.TimeRange(), std::make_pair(-5.0, -2.0));

  QTest::mouseDClick(plot.View(), Qt::LeftButton, {}, plot.View()->rect().center());
  QVERIFY(!plot.Paused());
  QCOMPARE(plot.TimeRange(), std::make_pair(-60.0, 0.0));
}

// The grid gets the height of its rows on every page; once the user moves the handle, the
// split is theirs.
void TestTrendPlot::gridTakesItsRowsAndThePlotTheRest() {
  test::GuiRig rig;
  rig.Connect();
  rig.MainForm.resize(1024, 720);
  rig.MainForm.Action("Online_Monitor")->trigger();
  auto* splitter = rig.MainForm.findChild<SheetPlotSplitter*>();
  QVERIFY(splitter);
  QCOMPARE(splitter->sizes().first(), splitter->GridHeightForRows());
  QVERIFY(splitter->sizes().last() > 2 * splitter->sizes().first());
  const int motorRows = splitter->sizes().first();

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);
  rig.clock.Advance(200ms);
  rig.MainForm.Timer1Timer();
  QVERIFY(splitter->sizes().first() > motorRows);
  QCOMPARE(splitter->sizes().first(), splitter->GridHeightForRows());

  // A drag on the handle, as the user moves it.
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint grip = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  QTest::mouseMove(handle, grip + QPoint(0, 120));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 120));
  QVERIFY(splitter->SetByUser());
  const int chosen = splitter->sizes().first();

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(0);
  rig.clock.Advance(200ms);
  rig.MainForm.Timer1Timer();
  QCOMPARE(splitter->sizes().first(), chosen);

  // The next run starts with the split the user chose.
  test::GuiRig nextRun(rig.settings.Path());
  nextRun.Connect();
  nextRun.MainForm.resize(1024, 720);
  nextRun.MainForm.Action("Online_Monitor")->trigger();
  auto* restored = nextRun.MainForm.findChild<SheetPlotSplitter*>();
  QVERIFY(restored->SetByUser());
  QCOMPARE(restored->sizes().first(), chosen);
}

// The drive went away for three seconds: the plot shades the time no samples came, and only it.
void TestTrendPlot::stretchWithoutSamplesIsShaded() {
  TrendPlot plot;
  plot.ShowPage(1);
  for (std::int64_t ms : {0, 200, 400, 600, 3600, 3800, 4000}) {
    plot.AddSample(PulseSample(ms, 1e6, 5));
  }
  QCOMPARE(plot.GapOutline(), (QList<QPointF>{{-3.4, 0}, {-3.4, 1}, {-0.4, 1}, {-0.4, 0}}));

  plot.AddSample(PulseSample(4200, 1e6, 5));
  QCOMPARE(plot.GapOutline().front().x(), -3.6);
}

// The shaded stretch slides out of a 10 s window: nothing is shaded any more, on screen either.
void TestTrendPlot::shadingGoesWithItsStretch() {
  TrendPlot plot;
  plot.ShowPage(1);
  plot.SetWindow(TrendPlot::Window::TenSeconds);
  TrendView* shading = plot.View();
  for (std::int64_t ms : {0, 200, 400, 600, 3600}) plot.AddSample(PulseSample(ms, 1e6, 5));
  QCOMPARE(shading->ShadingOutline().count(), 4);

  for (std::int64_t ms = 3800; ms <= 12000; ms += 200) plot.AddSample(PulseSample(ms, 1e6, 5));
  QCOMPARE(plot.GapOutline().size(), 4);  // 0.6 s to 3.6 s, still reaching into the window
  for (std::int64_t ms = 12200; ms <= 15000; ms += 200) plot.AddSample(PulseSample(ms, 1e6, 5));

  QVERIFY(plot.GapOutline().isEmpty());
  QCOMPARE(shading->ShadingOutline().count(), 0);
}

void TestTrendPlot::hiddenTraceComesBackWhole_data() {
  QTest::addColumn<int>("window");  // chosen while the trace is hidden
  QTest::addColumn<bool>("fitEach");
  QTest::addColumn<int>("samplesWhileHidden");
  QTest::newRow("samples came") << int(TrendPlot::Window::OneMinute) << false << 20;
  QTest::newRow("a shorter window") << int(TrendPlot::Window::TenSeconds) << false << 0;
  QTest::newRow("a scale of its own") << int(TrendPlot::Window::OneMinute) << true << 5;
  QTest::newRow("the whole log") << int(TrendPlot::Window::WholeLog) << false << 5;
}

// Hidden, the position error misses samples and changes of the axes; shown again, it is drawn
// as the other traces are, over what the window shows.
void TestTrendPlot::hiddenTraceComesBackWhole() {
  QFETCH(int, window);
  QFETCH(bool, fitEach);
  QFETCH(int, samplesWhileHidden);
  TrendPlot plot;
  plot.ShowPage(1);
  std::int64_t ms = 0;
  for (; ms < 30'000; ms += 200) plot.AddSample(PulseSample(ms, 1e6 + double(ms), double(ms % 7)));
  plot.SetTraceVisible(4, false);
  plot.SetWindow(TrendPlot::Window(window));
  plot.SetScaling(fitEach ? AxisScaling::PerTrace : AxisScaling::PerUnit);
  for (int i = 0; i < samplesWhileHidden; ++i, ms += 200) {
    plot.AddSample(PulseSample(ms, 1e6 + double(ms), double(ms % 7)));
  }

  plot.SetTraceVisible(4, true);

  const QList<QPointF> error = plot.DrawnPoints(4);
  const QList<QPointF> feedback = plot.DrawnPoints(0);
  QVERIFY(error.count() > 0);
  QCOMPARE(error.count(), feedback.count());
  for (int i = 0; i < error.count(); ++i) {
    const std::int64_t sampleMs = std::llround((error.at(i).x() + double(ms - 200) / 1000) * 1000);
    QCOMPARE(error.at(i).y(), double(sampleMs % 7));
  }
  QCOMPARE(error.at(error.count() - 1).x(), 0.0);
}

// Shown at once from the log, a page has the points, axes and time range it has when shown
// empty and then rebuilt from the log; the other page's samples stay off it.
void TestTrendPlot::pageShownFromTheLogIsDrawnAsRebuilt() {
  SampleLog log;
  for (std::int64_t ms = 0; ms < 20'000; ms += 200) {
    log.Add(PulseSample(ms, 1e6 + double(ms), double(ms % 9)));
    log.Add({ms + 100, 0, {5.0, 1.0, 0.0, 0.01}});
  }
  TrendPlot rebuilt;
  rebuilt.ShowPage(0);
  rebuilt.ShowPage(1);
  rebuilt.Rebuild(log);
  TrendPlot atOnce;
  atOnce.ShowPage(0);

  atOnce.ShowPage(1, log);

  QCOMPARE(atOnce.Page(), 1);
  QCOMPARE(atOnce.ValueAxisTitles(), rebuilt.ValueAxisTitles());
  QCOMPARE(atOnce.TimeRange(), rebuilt.TimeRange());
  for (int row = 0; row < 5; ++row) {
    QVERIFY(atOnce.PointCount(row) > 0);
    QCOMPARE(atOnce.DrawnPoints(row), rebuilt.DrawnPoints(row));
  }
}

}  // namespace qalt

QTEST_MAIN(qalt::TestTrendPlot)
#include "tst_trend_plot.moc"
