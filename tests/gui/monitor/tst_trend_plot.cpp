// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <cmath>

#include "gui/app/window_translators.h"
#include "gui/monitor/sheet_plot_splitter.h"
#include "gui/monitor/trend_plot.h"
#include "gui/widgets/string_grid.h"
#include "support/dark_palette.h"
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
  void dragChoosesTheSpanUnderTheMouse_data();
  void dragChoosesTheSpanUnderTheMouse();
  void readoutUnderTheMouseIsTheNearestSample_data();
  void readoutUnderTheMouseIsTheNearestSample();
  void legendEntryTogglesItsOwnTrace_data();
  void legendEntryTogglesItsOwnTrace();
  void pageChangeWhilePausedAndZoomedShowsTheNewPageLive();
  void noLineIsDrawnAcrossAStretchWithoutSamples_data();
  void noLineIsDrawnAcrossAStretchWithoutSamples();
  void textsReadUnderThePalette_data();
  void textsReadUnderThePalette();
  void textsFollowTheWindowsLanguage();
  void axisTitlesFollowTheWindowsLanguage_data();
  void axisTitlesFollowTheWindowsLanguage();

 private:
  // A "Pulse" sample: feedback near a million pulses, an error of tens.
  static MonitorSample PulseSample(std::int64_t timeMs, double feedback, double error) {
    return {timeMs, 1, {feedback, feedback + 3, feedback - 2, 250.0, error}};
  }
  // A click on the legend entry of a row.
  static void ClickLegend(TrendPlot& plot, int row) {
    QTest::mouseClick(plot.View(), Qt::LeftButton, {}, plot.View()->LegendEntry(row).center());
  }
  // The pixel of a time of the time axis, halfway down the plot area.
  static QPoint PixelAt(const TrendView& view, double time) {
    return {int(std::lround(view.XOf(time))), view.PlotArea().center().y()};
  }
  static void Hover(TrendView& view, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
  }
  static void Shown(TrendPlot& plot, int width) {
    plot.resize(width, 300);
    plot.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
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

// The grid gets the height of the tallest page's rows, so the plot stays put when the page
// changes; once the user moves the handle, the split is theirs.
void TestTrendPlot::gridTakesItsRowsAndThePlotTheRest() {
  test::GuiRig rig;
  rig.Connect();
  rig.MainForm.resize(1024, 720);
  rig.MainForm.Action("Online_Monitor")->trigger();
  auto* splitter = rig.MainForm.findChild<SheetPlotSplitter*>();
  QVERIFY(splitter);
  QCOMPARE(splitter->sizes().first(), splitter->GridHeightForRows());
  QVERIFY(splitter->sizes().last() > 2 * splitter->sizes().first());
  const QList<int> motorSplit = splitter->sizes();
  QVERIFY(rig.MainForm.grdPnxxxSheet()->verticalScrollBar()->maximum() == 0);

  // "Pulse" has a row more than "Motor" and "Advance": all show, and the plot does not move.
  for (int page : {1, 2, 0}) {
    rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(page);
    rig.clock.Advance(200ms);
    rig.MainForm.Timer1Timer();
    QCOMPARE(splitter->sizes(), motorSplit);
    QCOMPARE(rig.MainForm.grdPnxxxSheet()->verticalScrollBar()->maximum(), 0);
  }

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
  test::GuiRig nextRun(rig.preferences.Path());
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

void TestTrendPlot::dragChoosesTheSpanUnderTheMouse_data() {
  QTest::addColumn<bool>("paused");
  QTest::addColumn<double>("pressAt");  // seconds before the latest sample
  QTest::addColumn<double>("releaseAt");
  QTest::addColumn<bool>("zooms");
  QTest::newRow("left to right") << true << -50.0 << -20.0 << true;
  QTest::newRow("right to left") << true << -3.0 << -41.5 << true;
  QTest::newRow("to the edge") << true << -59.0 << -0.5 << true;
  QTest::newRow("too short: a click") << true << -30.0 << -29.9 << false;
  QTest::newRow("live") << false << -50.0 << -20.0 << false;
}

// A drag across the plot zooms into the time under the mouse between press and release, to
// within a pixel; a few pixels are a click, and live a drag does nothing.
void TestTrendPlot::dragChoosesTheSpanUnderTheMouse() {
  QFETCH(bool, paused);
  QFETCH(double, pressAt);
  QFETCH(double, releaseAt);
  QFETCH(bool, zooms);
  TrendPlot plot;
  Shown(plot, 900);
  plot.ShowPage(1);
  for (int i = 0; i <= 400; ++i) plot.AddSample(PulseSample(i * 200, 1e6 + i, i % 5));
  plot.SetPaused(paused);
  TrendView& view = *plot.View();
  const double secondsPerPixel = 60.0 / view.PlotArea().width();

  QTest::mousePress(&view, Qt::LeftButton, {}, PixelAt(view, pressAt));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, PixelAt(view, releaseAt));

  const auto [from, to] = plot.TimeRange();
  if (!zooms) {
    QCOMPARE(plot.TimeRange(), std::make_pair(-60.0, 0.0));
    return;
  }
  QVERIFY2(std::abs(from - std::min(pressAt, releaseAt)) <= secondsPerPixel,
           qPrintable(QString::number(from)));
  QVERIFY2(std::abs(to - std::max(pressAt, releaseAt)) <= secondsPerPixel,
           qPrintable(QString::number(to)));
  // The zoomed span fills the plot area, and the drawn line keeps to it.
  QVERIFY(std::abs(view.XOf(from) - view.PlotArea().left()) < 1e-9);
  const QList<QPointF> points = plot.DrawnPoints(0);
  QVERIFY(!points.isEmpty());
  QVERIFY(points.front().x() >= from && points.back().x() <= to);
}

void TestTrendPlot::readoutUnderTheMouseIsTheNearestSample_data() {
  QTest::addColumn<double>("time");  // under the mouse, seconds before the latest sample
  QTest::addColumn<QString>("speed");
  QTest::addColumn<QString>("at");
  // Samples every 0.2 s up to 10 s, the speed ten times the sample's number.
  QTest::newRow("on a sample") << -1.0 << "Speed: 450 RPM"
                               << "-1.0 s";
  QTest::newRow("just after a sample") << -0.95 << "Speed: 450 RPM"
                                       << "-0.9 s";
  QTest::newRow("just before a sample") << -0.85 << "Speed: 460 RPM"
                                        << "-0.8 s";
  QTest::newRow("near the start") << -9.95 << "Speed: 0 RPM"
                                  << "-9.9 s";
  QTest::newRow("on the latest") << -0.02 << "Speed: 500 RPM"
                                 << "-0.0 s";
}

// The mouse over a pixel column reads each shown trace's sample nearest the time of that column.
void TestTrendPlot::readoutUnderTheMouseIsTheNearestSample() {
  QFETCH(double, time);
  TrendPlot plot;
  Shown(plot, 900);
  plot.ShowPage(0);
  plot.SetWindow(TrendPlot::Window::TenSeconds);
  for (int i = 0; i <= 50; ++i) plot.AddSample({i * 200, 0, {10.0 * i, 0.1 * i, 0.0, 0.0}});
  TrendView& view = *plot.View();

  Hover(view, PixelAt(view, time));

  const std::optional<double> cursor = view.CursorTime();
  QVERIFY(cursor);
  QVERIFY(std::abs(*cursor - time) <= 10.0 / view.PlotArea().width());
  const QList<ReadoutLine> lines = plot.ReadoutAt(*cursor);
  QCOMPARE(lines.size(), 5);
  QTEST(lines[0].text, "at");
  QTEST(lines[1].text, "speed");
  QCOMPARE(lines[1].colour, view.Content().traces[0].colour);

  // Off the plot area there is no cursor, and so no readout.
  Hover(view, view.PlotArea().topLeft() - QPoint(3, 3));
  QVERIFY(!view.CursorTime());
}

void TestTrendPlot::legendEntryTogglesItsOwnTrace_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("row");
  for (int row = 0; row < 5; ++row) {
    QTest::addRow("one line, row %d", row) << 1400 << row;
    QTest::addRow("wrapped, row %d", row) << 420 << row;
  }
}

// A click on an entry of the legend, in one line or wrapped over several, hides its trace and
// no other; a second click shows it again.
void TestTrendPlot::legendEntryTogglesItsOwnTrace() {
  QFETCH(int, width);
  QFETCH(int, row);
  TrendPlot plot;
  Shown(plot, width);
  plot.ShowPage(1);
  for (int i = 0; i < 5; ++i) plot.AddSample(PulseSample(i * 200, 1e6 + i * 100, 10 - i));
  const QRect entry = plot.View()->LegendEntry(row);
  QVERIFY(plot.View()->rect().contains(entry));
  QVERIFY(!entry.intersects(plot.View()->PlotArea()));

  ClickLegend(plot, row);
  for (int other = 0; other < 5; ++other) QCOMPARE(plot.TraceVisible(other), other != row);
  QVERIFY(plot.DrawnPoints(row).isEmpty());

  ClickLegend(plot, row);
  for (int other = 0; other < 5; ++other) QVERIFY(plot.TraceVisible(other));
  QCOMPARE(plot.PointCount(row), 5);
}

// Paused and zoomed on one page, the user turns to another: it is drawn from the log over the
// whole window, the plot stays paused, and a drag zooms into the new page's own time.
void TestTrendPlot::pageChangeWhilePausedAndZoomedShowsTheNewPageLive() {
  SampleLog log;
  for (std::int64_t ms = 0; ms < 30'000; ms += 200) log.Add(PulseSample(ms, 1e6, 3));
  for (std::int64_t ms = 30'000; ms < 40'000; ms += 200) log.Add({ms, 0, {5.0, 1.0, 0.0, 0.01}});
  TrendPlot plot;
  Shown(plot, 900);
  plot.ShowPage(1, log);
  plot.SetPaused(true);
  plot.ZoomTo(-20, -10);
  QCOMPARE(plot.TimeRange(), std::make_pair(-20.0, -10.0));

  plot.ShowPage(0, log);

  QVERIFY(plot.Paused());
  QCOMPARE(plot.TimeRange(), std::make_pair(-60.0, 0.0));
  QCOMPARE(plot.ValueAxisTitles(), (QStringList{"RPM", "A", "V"}));
  QCOMPARE(plot.PointCount(0), 50);
  QCOMPARE(plot.DrawnPoints(0).back(), QPointF(0, 5));
  TrendView& view = *plot.View();
  QTest::mousePress(&view, Qt::LeftButton, {}, PixelAt(view, -8));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, PixelAt(view, -2));
  const auto [from, to] = plot.TimeRange();
  QVERIFY(std::abs(from + 8) < 0.2 && std::abs(to + 2) < 0.2);
  const QList<QPointF> points = plot.DrawnPoints(0);
  QVERIFY(!points.isEmpty());
  QVERIFY(points.front().x() >= from && points.back().x() <= to);
}

void TestTrendPlot::noLineIsDrawnAcrossAStretchWithoutSamples_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<double>("gapFrom");  // seconds since the first sample
  QTest::addColumn<double>("gapTo");
  QTest::addColumn<double>("end");
  QTest::newRow("every sample drawn") << int(TrendPlot::Window::OneMinute) << 20.0 << 30.0 << 50.0;
  QTest::newRow("drawn by column, the whole hour")
      << int(TrendPlot::Window::WholeLog) << 1800.0 << 2000.0 << 3590.0;
}

// The drive was away: the position error, the only trace shown, is drawn on both sides of the
// stretch at its value's height and not across it.
void TestTrendPlot::noLineIsDrawnAcrossAStretchWithoutSamples() {
  QFETCH(int, window);
  QFETCH(double, gapFrom);
  QFETCH(double, gapTo);
  QFETCH(double, end);
  SampleLog log;
  for (std::int64_t ms = 0; ms <= std::llround(end * 1000); ms += 200) {
    if (ms > std::llround(gapFrom * 1000) && ms < std::llround(gapTo * 1000)) continue;
    log.Add(PulseSample(ms, 1e6, 5));
  }
  TrendPlot plot;
  Shown(plot, 900);
  plot.ShowPage(1);
  for (int row = 0; row < 4; ++row) plot.SetTraceVisible(row, false);
  plot.SetWindow(TrendPlot::Window(window));
  plot.Rebuild(log);
  const TrendView& view = *plot.View();
  QCOMPARE(plot.GapOutline().size(), 4);
  const QColor colour = view.Content().traces[4].colour;
  const int y = int(std::lround(view.YOf(5, view.Content().axes.front())));
  const QImage image = plot.Image();
  const auto drawnIn = [&](double time) {
    const int x = int(std::lround(view.XOf(time - end)));
    for (int row = view.PlotArea().top(); row <= view.PlotArea().bottom(); ++row) {
      if (QColor(image.pixel(x, row)) == colour) return std::abs(row - y) <= 1;
    }
    return false;
  };

  QVERIFY(drawnIn(gapFrom - (gapTo - gapFrom) / 2));
  QVERIFY(drawnIn(gapTo + (gapTo - gapFrom) / 2));
  for (const double share : {0.1, 0.5, 0.9}) {
    QVERIFY2(!drawnIn(gapFrom + share * (gapTo - gapFrom)), qPrintable(QString::number(share)));
  }
}

namespace {

using test::Contrast;
using test::DarkPalette;

QString Pair(const QColor& front, const QColor& back) {
  return QString("%1 on %2, contrast %3").arg(front.name(), back.name()).arg(Contrast(front, back));
}

}  // namespace

void TestTrendPlot::textsReadUnderThePalette_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light palette") << false;
  QTest::newRow("dark palette") << true;
}

// The card, its labels and its lines follow the palette: under a dark one the card is dark and
// its text light, never the palette's light text on a card left white. The card is read from the
// painted picture, so a painting that ignores the palette is caught.
void TestTrendPlot::textsReadUnderThePalette() {
  QFETCH(bool, dark);
  TrendPlot plot;
  if (dark) plot.setPalette(DarkPalette());
  Shown(plot, 600);
  plot.ShowPage(1);
  for (int i = 0; i < 5; ++i) plot.AddSample(PulseSample(i * 200, 1e6 + i * 100, 10 - i));
  const TrendView& view = *plot.View();
  const PlotColours colours = view.Colours();

  // Just inside the plot area's top left corner, above every trace and off every grid line.
  const QImage image = plot.Image();
  const QPoint inside = view.PlotArea().topLeft() + QPoint(3, 3);
  const QColor card = image.pixelColor(inside * image.devicePixelRatio());
  QCOMPARE(card.name(), colours.card.name());
  QCOMPARE(card.lightness() < 128, dark);

  QVERIFY2(Contrast(colours.text, card) >= 4.5, qPrintable(Pair(colours.text, card)));
  for (int row = 0; row < 5; ++row) {
    const QColor legend = view.LegendTextColour(row);
    QVERIFY2(Contrast(legend, card) >= 4.5, qPrintable(Pair(legend, card)));
  }
  // An axis of one trace is labelled in a colour of its trace that reads on the card: the pale
  // trace colours are moved towards the text colour, and none is left as faint as it was.
  plot.FitEachTrace->setChecked(true);
  QCOMPARE(view.Content().axes.size(), std::size_t{5});
  for (int axis = 0; axis < 5; ++axis) {
    const QColor labels = view.AxisTextColour(axis);
    QVERIFY2(Contrast(labels, card) >= 4.5, qPrintable(Pair(labels, card)));
    QVERIFY(view.Content().axes[std::size_t(axis)].colour.isValid());
  }
  plot.FitEachTrace->setChecked(false);
  // A hidden trace's entry is faint, yet still there to be clicked back.
  ClickLegend(plot, 0);
  QColor faint = view.LegendTextColour(0);
  const QColor faintOnCard =
      QColor::fromRgbF(faint.alphaF() * faint.redF() + (1 - faint.alphaF()) * card.redF(),
                       faint.alphaF() * faint.greenF() + (1 - faint.alphaF()) * card.greenF(),
                       faint.alphaF() * faint.blueF() + (1 - faint.alphaF()) * card.blueF());
  QVERIFY2(Contrast(faintOnCard, card) >= 1.5, qPrintable(Pair(faintOnCard, card)));
  QVERIFY2(Contrast(faintOnCard, card) < Contrast(colours.text, card),
           qPrintable(Pair(faintOnCard, card)));

  // Lines stand off the card, the axes more than the grid; the shading is seen yet lighter than
  // the grid, so a trace over it still reads.
  QVERIFY2(Contrast(colours.axis, card) >= 3, qPrintable(Pair(colours.axis, card)));
  QVERIFY2(Contrast(colours.grid, card) >= 1.2, qPrintable(Pair(colours.grid, card)));
  QVERIFY(Contrast(colours.axis, card) > Contrast(colours.grid, card));
  QVERIFY2(Contrast(colours.shading, card) >= 1.1, qPrintable(Pair(colours.shading, card)));
  QVERIFY(Contrast(colours.shading, card) < Contrast(colours.grid, card));
  QCOMPARE(colours.shading.alpha(), 255);  // a translucent fill costs a painting dearly
  // Every trace is seen on the card and apart from the shading.
  for (const DrawnTrace& trace : view.Content().traces) {
    QVERIFY2(Contrast(trace.colour, card) >= 1.8, qPrintable(Pair(trace.colour, card)));
    QVERIFY2(Contrast(trace.colour, colours.shading) >= 1.5,
             qPrintable(Pair(trace.colour, colours.shading)));
  }
}

// The toolbar, the time axis's title and the readout follow the window's language as it changes;
// the rows' names are the catalogue's, as the grid shows them.
void TestTrendPlot::textsFollowTheWindowsLanguage() {
  TrendPlot plot;
  plot.ShowPage(0);
  plot.AddSample({0, 0, {30.0, 1.5, 1.0, 0.03}});
  const QString pause = plot.PauseButton->text();
  const QString fit = plot.FitEachTrace->text();
  const QString all = plot.WindowChoice->itemText(int(TrendPlot::Window::WholeLog));
  const QString time = plot.ReadoutAt(0).front().text;
  const QString legend = plot.View()->Content().traces[0].label;
  QCOMPARE(pause, QString("Pause plot"));
  QCOMPARE(time, QString("0.0 s"));
  {
    WindowTranslators translators;
    translators.Install(kTraditionalChinese);
    QCoreApplication::processEvents();
    QVERIFY(plot.PauseButton->text() != pause);
    QVERIFY(plot.FitEachTrace->text() != fit);
    QVERIFY(plot.WindowChoice->itemText(int(TrendPlot::Window::WholeLog)) != all);
    QVERIFY(plot.ReadoutAt(0).front().text != time);
    // The legend and the readout name the traces in Chinese; the units read the same.
    QCOMPARE(plot.View()->Content().traces[0].label, QString("轉速 [RPM]"));
    QCOMPARE(plot.ReadoutAt(0)[1].text, QString("轉速: 30 RPM"));
    // The choices keep their meaning: the current window is still the minute.
    QCOMPARE(plot.WindowChoice->currentIndex(), int(TrendPlot::Window::OneMinute));
    // Paused, the button offers to resume, in Chinese as well.
    plot.SetPaused(true);
    QVERIFY(plot.PauseButton->text() != QString("Resume plot"));
    plot.SetPaused(false);
    translators.Install(kEnglish);
    QCoreApplication::processEvents();
  }
  QCOMPARE(plot.PauseButton->text(), pause);
  QCOMPARE(plot.FitEachTrace->text(), fit);
  QCOMPARE(plot.WindowChoice->itemText(int(TrendPlot::Window::WholeLog)), all);
  QCOMPARE(plot.View()->Content().traces[0].label, legend);
}

// An axis of one trace is titled with the trace's name and unit, an axis of one unit with the
// unit: each in the language of the window, drawn again at the switch though the plot is paused.
void TestTrendPlot::axisTitlesFollowTheWindowsLanguage_data() {
  QTest::addColumn<bool>("fitEachTrace");
  QTest::addColumn<QStringList>("english");
  QTest::addColumn<QStringList>("chinese");
  QTest::newRow("one axis per unit")
      << false << QStringList{"Pulse", "Hz"} << QStringList{"脈波", "Hz"};
  QTest::newRow("one axis per trace")
      << true
      << QStringList{"Position feedback [Pulse]", "Position command without gear [Pulse]",
                     "Position command with gear [Pulse]", "Position command frequency [Hz]",
                     "Position error [Pulse]"}
      << QStringList{"位置回授 [脈波]", "位置命令（電子齒輪前） [脈波]",
                     "位置命令（電子齒輪後） [脈波]", "位置命令頻率 [Hz]", "位置誤差 [脈波]"};
}

void TestTrendPlot::axisTitlesFollowTheWindowsLanguage() {
  QFETCH(bool, fitEachTrace);
  QFETCH(QStringList, english);
  QFETCH(QStringList, chinese);
  TrendPlot plot;
  plot.ShowPage(1);
  plot.AddSample({0, 1, {10.0, 20.0, 30.0, 4.5, 3.0}});
  plot.AddSample({200, 1, {12.0, 22.0, 32.0, 4.7, 2.0}});
  plot.FitEachTrace->setChecked(fitEachTrace);
  plot.SetPaused(true);
  const QList<QPointF> points = plot.DrawnPoints(0);
  QCOMPARE(plot.ValueAxisTitles(), english);
  {
    WindowTranslators translators;
    translators.Install(kTraditionalChinese);
    QCoreApplication::processEvents();
    QCOMPARE(plot.ValueAxisTitles(), chinese);
    QCOMPARE(plot.View()->Content().traces[4].label, QString("位置誤差 [脈波]"));
    // What is drawn stays as it was: only the names changed.
    QCOMPARE(plot.DrawnPoints(0), points);
    translators.Install(kEnglish);
    QCoreApplication::processEvents();
  }
  QCOMPARE(plot.ValueAxisTitles(), english);
}

}  // namespace qalt

QTEST_MAIN(qalt::TestTrendPlot)
#include "tst_trend_plot.moc"
