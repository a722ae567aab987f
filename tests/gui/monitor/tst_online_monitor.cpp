// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "gui/monitor/monitor_commands.h"
#include "gui/monitor/trend_plot.h"
#include "gui/widgets/error_report.h"
#include "monitor/monitor_pages.h"
#include "support/files.h"
#include "support/gui_rig.h"
#include "support/spreadsheet.h"

using namespace std::chrono_literals;

namespace qalt {

class TestOnlineMonitor : public QObject {
  Q_OBJECT

 private slots:
  void startsOnTheMotorPage();
  void tickPollsTheSelectedPage();
  void newPageShowsAtTheNextTick();
  void parameterSettingsStopsThePolling();
  void tickOutsideMonitorModeStopsTheTimer();
  void unreadableItemIsReportedOncePerRun();
  void silentDriveLeavesTheMonitorRunningUntilItAnswersAgain();
  void choosingItAgainRestartsOnPage0();
  void exportWritesEverySampleShown();
  void exportedSamplesOpenInASpreadsheetAsNumbers();
  void pausedPlotFreezesWhilePollingGoesOn();
  void commandChosenDuringAPollRunsAfterIt();
  void saveAndOpenStopThePollingWhenTheyBegin_data();
  void saveAndOpenStopThePollingWhenTheyBegin();
  void fastSamplingPollsAgainRightAfterTheReply_data();
  void fastSamplingPollsAgainRightAfterTheReply();
  void savedImageIsAPngOfThePlot();
  void fastSamplingDrawsAtMostOncePerPeriod_data();
  void fastSamplingDrawsAtMostOncePerPeriod();
  void switchOfLanguageShowsAtOnceWithoutAPoll_data();
  void switchOfLanguageShowsAtOnceWithoutAPoll();
  void exportKeepsEnglishInAChineseWindow();

 private:
  // Connects and starts the monitor.
  static void Start(test::GuiRig& rig) {
    rig.Connect();
    rig.MainForm.Action("Online_Monitor")->trigger();
  }
  // A timer tick as the timer delivers it: anything the handler throws reaches the error box.
  static void Tick(test::GuiRig& rig) {
    rig.clock.Advance(200ms);
    if (!rig.MainForm.Timer1()->isActive()) return;
    RunReportingErrors(rig.dialogs, &rig.MainForm, [&] { rig.MainForm.Timer1Timer(); });
  }
  // The monitor's tabs in the window's language: the pages the program has always had as `known`
  // names them, then any page added since, in its caption's translation.
  static QStringList MonitorTabs(QStringList known) {
    for (auto page = std::size_t(known.size()); page < kMonitorPageCaptions.size(); ++page) {
      known << QCoreApplication::translate("CoreText",
                                           std::string(kMonitorPageCaptions[page]).c_str());
    }
    return known;
  }
  static std::size_t MonitorReads(const test::GuiRig& rig) {
    std::size_t reads = 0;
    for (const ReceivedFrame& received : rig.drive.ReceivedFrames()) {
      if (received.frame.rfind(":U", 0) == 0) ++reads;
    }
    return reads;
  }
};

void TestOnlineMonitor::startsOnTheMotorPage() {
  test::GuiRig rig;
  rig.Connect();
  const std::size_t before = rig.drive.ReadRequests();

  rig.MainForm.Action("Online_Monitor")->trigger();

  TMainForm& form = rig.MainForm;
  QCOMPARE(form.ParaTabControl()->TabCaptions(), MonitorTabs({"Motor", "Pulse", "Advance"}));
  QCOMPARE(form.ParaTabControl()->TabIndex(), 0);
  QVERIFY(form.ParaTabControl()->isVisible());
  QVERIFY(form.Plot()->isVisible());
  QVERIFY(form.Timer1()->isActive());
  QCOMPARE(form.Timer1()->interval(), 200);
  QCOMPARE(rig.drive.ReadRequests() - before, std::size_t{4});
  QCOMPARE(form.grdPnxxxSheet()->rowCount(), 5);
  QCOMPARE(rig.Cell(0, 1), QString("Speed"));
  QCOMPARE(rig.Cell(2, 2), QString("A"));
  QVERIFY(!rig.context.State.InParameterMode());
}

void TestOnlineMonitor::tickPollsTheSelectedPage() {
  test::GuiRig rig;
  Start(rig);
  const std::size_t before = rig.drive.ReadRequests();
  const QString speed = rig.Cell(1, 1);

  Tick(rig);
  Tick(rig);

  QCOMPARE(rig.drive.ReadRequests() - before, std::size_t{8});
  QCOMPARE(rig.MainForm.MonitorLog().Samples().size(), std::size_t{3});
  QVERIFY(rig.Cell(1, 1) != speed);  // the simulated motor is ramping
}

// A new page is not polled by the tab change: the old rows stay until the next tick.
void TestOnlineMonitor::newPageShowsAtTheNextTick() {
  test::GuiRig rig;
  Start(rig);
  const std::size_t before = rig.drive.ReadRequests();

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);
  QCOMPARE(rig.MainForm.grdPnxxxSheet()->rowCount(), 5);
  QCOMPARE(rig.drive.ReadRequests(), before);

  Tick(rig);
  QCOMPARE(rig.MainForm.grdPnxxxSheet()->rowCount(), 6);
  QCOMPARE(rig.Cell(0, 1), QString("Position feedback"));
  QCOMPARE(rig.drive.ReadRequests() - before, std::size_t{8});
  QCOMPARE(rig.MainForm.Plot()->Page(), 1);
}

void TestOnlineMonitor::parameterSettingsStopsThePolling() {
  test::GuiRig rig;
  Start(rig);

  rig.MainForm.Action("Setup_Parameters")->trigger();
  const std::size_t after = rig.drive.ReadRequests();
  Tick(rig);

  QVERIFY(!rig.MainForm.Timer1()->isActive());
  QCOMPARE(rig.MainForm.ParaTabControl()->TabCaptions().first(), QString("Pn0xx"));
  QVERIFY(!rig.MainForm.Plot()->isVisible());
  QCOMPARE(rig.drive.ReadRequests(), after);
}

void TestOnlineMonitor::tickOutsideMonitorModeStopsTheTimer() {
  test::GuiRig rig;
  Start(rig);
  rig.context.State.EnterParameterMode();  // as Save and Open do
  const std::size_t before = rig.drive.ReadRequests();

  Tick(rig);

  QVERIFY(!rig.MainForm.Timer1()->isActive());
  QCOMPARE(rig.drive.ReadRequests(), before);
}

// One item the drive garbles on every tick: one report for the run, the timer keeps going and
// the other items keep updating.
void TestOnlineMonitor::unreadableItemIsReportedOncePerRun() {
  test::GuiRig rig;
  rig.Connect();
  // The third item of a tick, "Speed command".
  rig.drive.Faults().garbledMonitorItems = {2};
  rig.MainForm.Action("Online_Monitor")->trigger();
  const QString speed = rig.Cell(1, 1);
  for (int tick = 0; tick < 5; ++tick) Tick(rig);

  QCOMPARE(rig.dialogs.errors, QStringList{"'#?Z!' is not a valid integer value"});
  QCOMPARE(rig.Cell(1, 3), QString("#?Z!"));
  QVERIFY(rig.Cell(1, 1) != speed);
  QVERIFY(rig.MainForm.Timer1()->isActive());
}

// A drive that stops answering while the monitor runs: no box to click, the status bar says the
// program is reconnecting, and the monitor polls again once the drive answers a probe.
void TestOnlineMonitor::silentDriveLeavesTheMonitorRunningUntilItAnswersAgain() {
  test::GuiRig rig;
  Start(rig);
  rig.drive.Faults().silent = true;

  Tick(rig);
  Tick(rig);
  rig.MainForm.Connection().RetryNow();

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QVERIFY(rig.MainForm.Timer1()->isActive());
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1 — lost, reconnecting..."));

  rig.drive.Faults().silent = false;
  rig.MainForm.Connection().RetryNow();
  const std::size_t before = MonitorReads(rig);
  Tick(rig);

  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1"));
  QVERIFY(MonitorReads(rig) > before);
  QVERIFY(rig.dialogs.errors.isEmpty());
}

void TestOnlineMonitor::choosingItAgainRestartsOnPage0() {
  test::GuiRig rig;
  Start(rig);
  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(2);
  Tick(rig);

  rig.MainForm.Action("Online_Monitor")->trigger();

  QCOMPARE(rig.MainForm.ParaTabControl()->TabIndex(), 0);
  QCOMPARE(rig.Cell(0, 1), QString("Speed"));
  QCOMPARE(rig.MainForm.MonitorLog().Samples().size(), std::size_t{1});
}

void TestOnlineMonitor::exportWritesEverySampleShown() {
  test::GuiRig rig;
  Start(rig);
  for (int tick = 0; tick < 3; ++tick) Tick(rig);
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("run");

  rig.MainForm.Action("ExportCsv")->trigger();

  QFile file(dir.filePath("run.csv"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 5);
  QCOMPARE(lines.front(),
           QString("time_ms,Speed [RPM],Current [A],Speed command [V],Torque command [V]"));
  const QStringList last = lines.back().split(',');
  QCOMPARE(last.front(), QString("600"));
  for (int row = 1; row <= 4; ++row) {
    QCOMPARE(last[row], rig.Cell(1, row).replace(QLocale().decimalPoint(), "."));
  }
}

// The exported file opened in a spreadsheet program: the time and every measured value is a
// number there, equal to the one written, and a page not polled at a tick leaves its cells empty.
void TestOnlineMonitor::exportedSamplesOpenInASpreadsheetAsNumbers() {
  if (test::CalcProgram().isEmpty()) QSKIP("LibreOffice (soffice) is not installed");
  test::GuiRig rig;
  Start(rig);
  for (int tick = 0; tick < 3; ++tick) Tick(rig);
  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(2);
  Tick(rig);
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("run.csv");

  rig.MainForm.Action("ExportCsv")->trigger();

  const QStringList lines =
      QString::fromUtf8(test::ReadBytes(dir.filePath("run.csv"))).split('\n', Qt::SkipEmptyParts);
  const test::CalcImport calc = test::OpenInCalc(dir.filePath("run.csv"));
  QVERIFY2(calc.failure.isEmpty(), qPrintable(calc.failure));
  QCOMPARE(calc.rows.size(), lines.size());
  const QStringList header = lines.front().split(',');
  QVERIFY(header.size() > 5);  // both pages' columns
  for (int column = 0; column < header.size(); ++column) {
    QCOMPARE(calc.rows[0][column].value, header[column]);
  }
  for (qsizetype line = 1; line < lines.size(); ++line) {
    const QStringList fields = lines[line].split(',');
    QCOMPARE(fields.size(), header.size());
    const QList<test::SheetCell>& row = calc.rows[line];
    int numbers = 0;
    for (int column = 0; column < fields.size(); ++column) {
      const test::SheetCell cell = column < row.size() ? row[column] : test::SheetCell{};
      const QByteArray where = header[column].toUtf8() + " of line " + QByteArray::number(line);
      if (fields[column].isEmpty()) {
        QVERIFY2(cell.kind.isEmpty(), where + ": " + cell.value.toUtf8());
        continue;
      }
      QVERIFY2(cell.kind == "float", where + ": a " + cell.kind.toUtf8() + " cell");
      QCOMPARE(cell.value.toDouble(), fields[column].toDouble());
      ++numbers;
    }
    QVERIFY(numbers >= 5);  // the time and a page's four values
  }
}

void TestOnlineMonitor::pausedPlotFreezesWhilePollingGoesOn() {
  test::GuiRig rig;
  Start(rig);
  TrendPlot& plot = *rig.MainForm.Plot();
  Tick(rig);
  QCOMPARE(plot.PointCount(0), 2);

  QTest::keyClick(&plot, Qt::Key_P);
  Tick(rig);
  Tick(rig);
  QVERIFY(plot.Paused());
  QCOMPARE(plot.PointCount(0), 2);
  QCOMPARE(rig.MainForm.MonitorLog().Samples().size(), std::size_t{4});

  plot.PauseButton->click();
  QVERIFY(!plot.Paused());
  QCOMPARE(plot.PointCount(0), 4);
}

// A poll is short and comes five times a second: a menu command chosen while one runs follows it
// instead of being turned away almost every time.
void TestOnlineMonitor::commandChosenDuringAPollRunsAfterIt() {
  test::GuiRig rig;
  Start(rig);
  bool chosen = false;
  rig.drive.OnFrameReceived([&](const ReceivedFrame&) {
    if (chosen || rig.MainForm.Session().CurrentJob() != kMonitorPollJob) return;
    chosen = true;
    rig.MainForm.Action("Setup_Parameters")->trigger();
  });

  Tick(rig);

  QVERIFY(chosen);
  QVERIFY(!rig.MainForm.StatusBar1()->currentMessage().startsWith("Busy"));
  QCOMPARE(rig.MainForm.ParaTabControl()->TabCaptions().first(), QString("Pn0xx"));
  QCOMPARE(rig.Cell(0, 1), QString("Pn000"));
  QVERIFY(rig.dialogs.errors.isEmpty());
}

void TestOnlineMonitor::saveAndOpenStopThePollingWhenTheyBegin_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("pollsWhileChoosing");  // the file dialog comes before the drive work
  QTest::newRow("Save") << "Save2" << false;
  QTest::newRow("Open") << "Open2" << true;
}

// Ticks keep coming while a file is chosen, during the writes and afterwards. Open's dialog comes
// first: the monitor goes on until the upload starts. Save reads first: by its dialog the monitor
// has stopped. Once either runs, a tick finds parameter mode and stops the timer; no monitor read
// reaches the drive among the command's exchanges or after them.
void TestOnlineMonitor::saveAndOpenStopThePollingWhenTheyBegin() {
  QFETCH(QString, command);
  QFETCH(bool, pollsWhileChoosing);
  test::GuiRig rig;
  Start(rig);
  QTemporaryDir dir;
  const QString file = dir.filePath("drive.qalt");
  rig.dialogs.filesToSave << file;
  rig.dialogs.filesToOpen << file;
  if (command == "Open2") test::WriteBytes(file, "P0010010\r\nP1000001\r\nP9040BB8\r\n");
  rig.dialogs.whileChoosing = [&] {
    const std::size_t before = MonitorReads(rig);
    Tick(rig);
    QCOMPARE(MonitorReads(rig) > before, pollsWhileChoosing);
  };
  rig.duringWait = [&] { Tick(rig); };
  const std::size_t framesBefore = rig.drive.ReceivedFrames().size();
  const std::size_t pollsBefore = MonitorReads(rig);

  rig.MainForm.findChild<QAction*>(command)->trigger();
  Tick(rig);

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QVERIFY(!rig.MainForm.Timer1()->isActive());
  const auto& frames = rig.drive.ReceivedFrames();
  const auto firstOfCommand =
      std::find_if(frames.begin() + std::ptrdiff_t(framesBefore), frames.end(),
                   [](const ReceivedFrame& received) { return received.frame[1] == 'P'; });
  QVERIFY(firstOfCommand != frames.end());
  QVERIFY(std::none_of(firstOfCommand, frames.end(),
                       [](const ReceivedFrame& received) { return received.frame[1] == 'U'; }));
  QCOMPARE(MonitorReads(rig) > pollsBefore, pollsWhileChoosing);
  QCOMPARE(rig.drive.OverlappingRequests(), std::size_t{0});
}

void TestOnlineMonitor::fastSamplingPollsAgainRightAfterTheReply_data() {
  QTest::addColumn<bool>("fast");
  QTest::addColumn<std::size_t>("pollsWithoutATick");
  QTest::newRow("off: one poll a tick") << false << std::size_t{0};
  QTest::newRow("on: a poll per pass of the event loop") << true << std::size_t{3};
}

// On, each poll's reply is followed by the next poll without waiting for a tick, one at a time;
// the 200 ms tick stays as it was.
void TestOnlineMonitor::fastSamplingPollsAgainRightAfterTheReply() {
  QFETCH(bool, fast);
  QFETCH(std::size_t, pollsWithoutATick);
  test::GuiRig rig;
  rig.MainForm.Action("FastSampling")->setChecked(fast);
  Start(rig);
  const std::size_t before = MonitorReads(rig);

  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();

  QCOMPARE(MonitorReads(rig) - before, 4 * pollsWithoutATick);
  QCOMPARE(rig.MainForm.MonitorLog().Samples().size(), 1 + pollsWithoutATick);
  QCOMPARE(rig.drive.OverlappingRequests(), std::size_t{0});
  QCOMPARE(rig.MainForm.Timer1()->interval(), 200);
  QVERIFY(rig.MainForm.Timer1()->isActive());

  // Leaving the monitor ends the chain too.
  rig.MainForm.Action("Setup_Parameters")->trigger();
  const std::size_t afterParameterSettings = MonitorReads(rig);
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
  QCOMPARE(MonitorReads(rig), afterParameterSettings);
}

void TestOnlineMonitor::savedImageIsAPngOfThePlot() {
  test::GuiRig rig;
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("trend");
  rig.MainForm.Action("SaveImage")->trigger();
  QCOMPARE(rig.dialogs.messages, QStringList{"No monitor samples to plot yet."});
  QCOMPARE(rig.dialogs.filesToSave.size(), 1);  // no file was asked for

  Start(rig);
  Tick(rig);
  rig.MainForm.Action("SaveImage")->trigger();

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QImage image(dir.filePath("trend.png"), "PNG");
  QVERIFY(!image.isNull());
  QCOMPARE(image.size(), rig.MainForm.Plot()->View()->size());
}

void TestOnlineMonitor::fastSamplingDrawsAtMostOncePerPeriod_data() {
  QTest::addColumn<QList<int>>("gapsMs");  // before each poll of the chain
  QTest::addColumn<QString>("ending");     // what follows the last poll
  const QList<int> burst = {5, 5, 5, 5, 5, 5, 5, 5};
  const QList<int> uneven = {150, 60, 190, 20, 230, 10, 300, 40};
  QTest::newRow("a burst, then the draw timer") << burst << "timer";
  QTest::newRow("uneven, then the draw timer") << uneven << "timer";
  QTest::newRow("slower than the period") << QList<int>{250, 400, 210} << "timer";
  QTest::newRow("a burst, then Settings") << burst << "stop";
  QTest::newRow("uneven, then Settings") << uneven << "stop";
  QTest::newRow("a burst, then a pause") << burst << "pause";
}

// Fast sampling takes and logs every sample, but the grid and the plot are drawn at most once per
// period: the grid ends with the latest sample, the plot with every sample of the page, however
// the samples came and whether the draw timer, a stop or a pause came last.
void TestOnlineMonitor::fastSamplingDrawsAtMostOncePerPeriod() {
  QFETCH(QList<int>, gapsMs);
  QFETCH(QString, ending);
  test::GuiRig rig;
  TMainForm& form = rig.MainForm;
  form.Action("FastSampling")->setChecked(true);
  Start(rig);
  form.Timer1()->stop();  // only the chain polls, however slowly the test runs
  TrendPlot& plot = *form.Plot();
  auto* drawTimer = form.findChild<QTimer*>("MonitorDrawTimer");
  QVERIFY(drawTimer);
  // The times of the drawings on the program's clock; the first came with the first poll.
  std::vector<Clock::TimePoint> gridDraws{rig.clock.Now()};
  std::vector<Clock::TimePoint> plotDraws{rig.clock.Now()};
  const auto note = [&rig](std::vector<Clock::TimePoint>& draws) {
    if (draws.back() != rig.clock.Now()) draws.push_back(rig.clock.Now());
  };
  auto recording = std::make_unique<QObject>();
  connect(form.grdPnxxxSheet()->model(), &QAbstractItemModel::dataChanged, recording.get(),
          [&] { note(gridDraws); });
  connect(&plot, &TrendPlot::Drawn, recording.get(), [&] { note(plotDraws); });
  // Then nothing polls, and only the draw timer draws late.
  const auto endTheChain = [&] {
    form.Action("FastSampling")->setChecked(false);
    QCoreApplication::processEvents();
  };

  for (const int gap : gapsMs) {
    rig.clock.Advance(std::chrono::milliseconds(gap));
    QCoreApplication::processEvents();
  }
  std::size_t samples = form.MonitorLog().Samples().size();
  QCOMPARE(samples, std::size_t(1 + gapsMs.size()));
  if (ending == "stop") {
    recording.reset();  // the stop draws what it finds, at once
    form.Action("Setup_Parameters")->trigger();
    QVERIFY(!drawTimer->isActive());
  } else {
    if (ending == "pause") {
      recording.reset();  // the user's pause draws what came before it, at once
      QTest::keyClick(&plot, Qt::Key_P);
      QCOMPARE(plot.PointCount(0), int(samples));
      rig.clock.Advance(50ms);
      QCoreApplication::processEvents();
      QVERIFY(form.MonitorLog().Samples().size() > samples);
    }
    endTheChain();
    rig.clock.Advance(200ms);
    QTRY_VERIFY(!drawTimer->isActive());
    std::ostringstream csv;
    form.MonitorLog().WriteCsv(csv);
    const QStringList lines = QString::fromStdString(csv.str()).split('\n', Qt::SkipEmptyParts);
    const QStringList latest = lines.back().split(',');
    for (int row = 1; row <= 4; ++row) {
      QCOMPARE(rig.Cell(1, row).replace(QLocale().decimalPoint(), "."), latest[row]);
    }
  }
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(plot.PointCount(0), int(samples));
  for (const std::vector<Clock::TimePoint>* draws : {&gridDraws, &plotDraws}) {
    for (std::size_t i = 1; i < draws->size(); ++i) {
      const auto apart =
          std::chrono::duration_cast<std::chrono::milliseconds>((*draws)[i] - (*draws)[i - 1]);
      QVERIFY2(apart >= 200ms, qPrintable(QString("drawn %1 ms apart").arg(apart.count())));
    }
  }
  // Fewer drawings than samples: what drawing once per period is for.
  if (gapsMs.front() < 200) QVERIFY(plotDraws.size() < samples);
}

void TestOnlineMonitor::switchOfLanguageShowsAtOnceWithoutAPoll_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("englishName");
  QTest::addColumn<QString>("chineseName");
  QTest::addColumn<QString>("englishUnit");
  QTest::addColumn<QString>("chineseUnit");
  QTest::newRow("motor, speed") << 0 << 1 << "Speed"
                                << "轉速"
                                << "RPM"
                                << "RPM";
  QTest::newRow("motor, torque command") << 0 << 4 << "Torque command"
                                         << "轉矩命令"
                                         << "V"
                                         << "V";
  QTest::newRow("pulse, position error") << 1 << 5 << "Position error"
                                         << "位置誤差"
                                         << "Pulse"
                                         << "脈波";
  QTest::newRow("advance, electrical angle") << 2 << 4 << "Electrical angle of rotor"
                                             << "轉子電氣角"
                                             << "Degree"
                                             << "度";
}

void TestOnlineMonitor::switchOfLanguageShowsAtOnceWithoutAPoll() {
  QFETCH(int, page);
  QFETCH(int, row);
  QFETCH(QString, englishName);
  QFETCH(QString, chineseName);
  QFETCH(QString, englishUnit);
  QFETCH(QString, chineseUnit);
  test::GuiRig rig;
  Start(rig);
  TMainForm& form = rig.MainForm;
  form.ParaTabControl()->Tabs()->setCurrentIndex(page);
  Tick(rig);
  const QString value = rig.Cell(1, row);
  const std::size_t reads = rig.drive.ReadRequests();
  const std::size_t samples = form.MonitorLog().Samples().size();

  form.Action("Chinese")->trigger();

  QCOMPARE(form.ParaTabControl()->TabCaptions(), MonitorTabs({"馬達", "脈波", "進階"}));
  QCOMPARE(form.ParaTabControl()->TabIndex(), page);
  QCOMPARE(rig.Cell(0, 0), QString("項目"));
  QCOMPARE(rig.Cell(1, 0), QString("數值"));
  QCOMPARE(rig.Cell(2, 0), QString("單位"));
  QCOMPARE(rig.Cell(0, row), chineseName);
  QCOMPARE(rig.Cell(2, row), chineseUnit);
  QCOMPARE(rig.Cell(1, row), value);
  QCOMPARE(form.Plot()->View()->Content().traces[std::size_t(row - 1)].label,
           chineseName + " [" + chineseUnit + "]");
  QCOMPARE(rig.drive.ReadRequests(), reads);
  QCOMPARE(form.MonitorLog().Samples().size(), samples);
  QVERIFY(form.Timer1()->isActive());
  // The next tick fills the grid in the same language.
  Tick(rig);
  QCOMPARE(rig.Cell(0, row), chineseName);

  form.Action("English")->trigger();
  QCOMPARE(form.ParaTabControl()->TabCaptions(), MonitorTabs({"Motor", "Pulse", "Advance"}));
  QCOMPARE(rig.Cell(0, 0), QString("Item"));
  QCOMPARE(rig.Cell(0, row), englishName);
  QCOMPARE(rig.Cell(2, row), englishUnit);
}

// A CSV file is read by programs: its column names do not change with the window's language.
void TestOnlineMonitor::exportKeepsEnglishInAChineseWindow() {
  test::GuiRig rig;
  Start(rig);
  rig.MainForm.Action("Chinese")->trigger();
  Tick(rig);
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("run");

  rig.MainForm.Action("ExportCsv")->trigger();

  QFile file(dir.filePath("run.csv"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(file.readLine()).trimmed(),
           QString("time_ms,Speed [RPM],Current [A],Speed command [V],Torque command [V]"));
}

}  // namespace qalt

QTEST_MAIN(qalt::TestOnlineMonitor)
#include "tst_online_monitor.moc"
