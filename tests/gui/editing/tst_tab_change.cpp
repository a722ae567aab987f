// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTest>

#include "gui/editing/read_pm_form.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"

namespace qalt {

class TestTabChange : public QObject {
  Q_OBJECT

 private slots:
  void showsTheSheetBehindTheTab_data();
  void showsTheSheetBehindTheTab();
  void readingWindowIsUpWhileTheSheetIsRead();
  void errorHidesTheReadingWindowAndTheProgramGoesOn();
  void secondChangeDuringTheWaitDoesNotNest();
  void changeHeldOffByABusyDriveRunsAfterwards();
  void changeWhileTheMonitorRunsOnlyStopsEditing();
};

void TestTabChange::showsTheSheetBehindTheTab_data() {
  QTest::addColumn<QString>("pn000");
  QTest::addColumn<int>("tab");
  QTest::addColumn<QString>("firstRow");
  QTest::addColumn<int>("reads");
  QTest::newRow("0071, tab 3") << "0071" << 3 << "Pn300" << 43;
  QTest::newRow("0071, tab 6 is Pn7xx") << "0071" << 6 << "Pn700" << 51;
  QTest::newRow("0160, tab 7 is Pn8xx") << "0160" << 7 << "Pn800" << 1;
  QTest::newRow("0171, tab 6 is Pn7xx") << "0171" << 6 << "Pn700" << 51;
}

void TestTabChange::showsTheSheetBehindTheTab() {
  QFETCH(QString, pn000);
  QFETCH(int, tab);
  QFETCH(QString, firstRow);
  QFETCH(int, reads);
  test::GuiRig rig;
  rig.drive.SetValueText(0, pn000.toStdString());
  rig.ConnectAndShowParameterSettings();
  const std::size_t before = rig.drive.ReadRequests();

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(tab);

  QVERIFY(rig.dialogs.errors.isEmpty());
  QCOMPARE(int(rig.drive.ReadRequests() - before), reads);
  QCOMPARE(rig.Cell(0, 1), firstRow);
}

void TestTabChange::readingWindowIsUpWhileTheSheetIsRead() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  TReadpmForm* reading = rig.MainForm.ReadpmForm();
  bool upDuringTheWait = false;
  rig.duringWait = [&] { upDuringTheWait = reading->isVisible(); };

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);

  QVERIFY(upDuringTheWait);
  QVERIFY(!reading->isVisible());
  QCOMPARE(reading->windowTitle(), QString("QALT/B"));
  QCOMPARE(reading->Label1->text(), QString("Reading..."));
  QVERIFY(reading->windowFlags() & Qt::WindowStaysOnTopHint);
}

// A drive that falls silent in the middle of a sheet: the error is shown, the reading window
// goes away, and the next change reads normally once the program has reconnected.
void TestTabChange::errorHidesTheReadingWindowAndTheProgramGoesOn() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.drive.Faults().silentAfter = static_cast<int>(rig.drive.ReadRequests()) + 5;

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);

  QCOMPARE(rig.dialogs.errors.size(), 1);
  QVERIFY(rig.dialogs.errors.front().contains("Drive not responding"));
  QVERIFY(!rig.MainForm.ReadpmForm()->isVisible());
  QVERIFY(!rig.MainForm.DriveBusy());

  rig.drive.Faults().silentAfter = 0;
  rig.MainForm.Connection().RetryNow();  // a second later: the drive answers the probe
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1"));
  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(2);
  QCOMPARE(rig.dialogs.errors.size(), 1);
  QCOMPARE(rig.Cell(0, 1), QString("Pn200"));
}

// The user clicks another tab while the first change is being read: the second waits for the
// first to end, the exchanges of the two never interleave, and the sheet on screen is the one
// behind the tab selected last.
void TestTabChange::secondChangeDuringTheWaitDoesNotNest() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QTabBar* tabs = rig.MainForm.ParaTabControl()->Tabs();
  rig.duringWait = [&] {
    if (tabs->currentIndex() == 1) tabs->setCurrentIndex(2);
  };
  rig.drive.ClearReceivedFrames();

  tabs->setCurrentIndex(1);

  QCOMPARE(rig.Cell(0, 1), QString("Pn200"));
  const auto& frames = rig.drive.ReceivedFrames();
  QCOMPARE(frames.size(), std::size_t{22 + 15});  // Pn904 and Pn1xx, then Pn904 and Pn2xx
  QCOMPARE(frames[1].frame, std::string(":P100????\r"));
  QCOMPARE(frames[23].frame, std::string(":P200????\r"));
  QCOMPARE(rig.drive.OverlappingRequests(), std::size_t{0});
  QVERIFY(rig.dialogs.errors.isEmpty());
}

// A tab chosen while an entry is being written is read once the write has ended.
void TestTabChange::changeHeldOffByABusyDriveRunsAfterwards() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 100);
  QTabBar* tabs = rig.MainForm.ParaTabControl()->Tabs();
  rig.duringWait = [&] {
    if (tabs->currentIndex() == 1) tabs->setCurrentIndex(3);
  };
  rig.drive.ClearReceivedFrames();

  QVERIFY(test::EnterValue(rig, 100, "500"));

  QCOMPARE(rig.Cell(0, 1), QString("Pn300"));
  const auto& frames = rig.drive.ReceivedFrames();
  QCOMPARE(frames.size(), std::size_t{1 + 43});
  QCOMPARE(frames[0].frame, std::string(":P10001F4\r"));
  QCOMPARE(frames[2].frame, std::string(":P300????\r"));
  QCOMPARE(rig.drive.ValueText(100), std::string("01F4"));
}

void TestTabChange::changeWhileTheMonitorRunsOnlyStopsEditing() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.context.State.EnterMonitorMode();
  rig.MainForm.grdPnxxxSheet()->SetEditing(true);
  const std::size_t before = rig.drive.ReadRequests();

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);

  QVERIFY(!rig.MainForm.grdPnxxxSheet()->Editing());
  QCOMPARE(rig.drive.ReadRequests(), before);
  QVERIFY(!rig.MainForm.ReadpmForm()->isVisible());
}

}  // namespace qalt

QTEST_MAIN(qalt::TestTabChange)
#include "tst_tab_change.moc"
