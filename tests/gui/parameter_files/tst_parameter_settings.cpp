// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QTest>

#include "gui/editing/read_pm_form.h"
#include "serial/port_factory.h"
#include "support/gui_rig.h"
#include "support/pty_gui_rig.h"

namespace qalt {

// Runs the Setup_Parameters action against a simulated drive and checks what it leaves in the
// window, the session state and the stored values. The table-driven test covers the link from the
// text of Pn000 to the model and its tabs; the others start from a state the action must clear or
// keep: a running monitor, unwritten edits, an earlier model. Each test builds its own rig, so
// nothing carries over between them. The order inside a test matters: connect first, then prepare
// the state, then trigger.
class TestParameterSettings : public QObject {
  Q_OBJECT

 private slots:
  void showsTheModelsTabsAndSheet0_data();
  void showsTheModelsTabsAndSheet0();
  void stopsTheMonitorAndTakesBackTheTabs();
  void dropsEditsNotYetWritten();
  void recognisesAnotherDriveOnTheSecondRun();
  void unknownModelKeepsTheTabsItHad();
  void overARealPseudoTerminal();
};

void TestParameterSettings::showsTheModelsTabsAndSheet0_data() {
  QTest::addColumn<QString>("pn000");
  QTest::addColumn<int>("model");
  QTest::addColumn<QStringList>("tabs");
  const QStringList base{"Pn0xx", "Pn1xx", "Pn2xx", "Pn3xx", "Pn4xx", "Pn5xx"};
  QTest::newRow("0000") << "0000" << 1 << base;
  // In these rows the third digit 6 or 7 adds Pn6xx or Pn7xx, and a second digit 1 adds Pn8xx, so
  // 0171 gets both Pn7xx and Pn8xx.
  QTest::newRow("0061") << "0061" << 2 << base + QStringList{"Pn6xx"};
  QTest::newRow("0071") << "0071" << 3 << base + QStringList{"Pn7xx"};
  QTest::newRow("0150") << "0150" << 4 << base + QStringList{"Pn8xx"};
  QTest::newRow("0160") << "0160" << 5 << base + QStringList{"Pn6xx", "Pn8xx"};
  QTest::newRow("0171") << "0171" << 6 << base + QStringList{"Pn7xx", "Pn8xx"};
}

void TestParameterSettings::showsTheModelsTabsAndSheet0() {
  QFETCH(QString, pn000);
  QFETCH(int, model);
  QFETCH(QStringList, tabs);
  test::GuiRig rig;
  rig.drive.SetValueText(0, pn000.toStdString());
  rig.Connect();
  // Taken after Connect, so that reads made while connecting do not count towards the six expected
  // below.
  const std::size_t probes = rig.drive.ReadRequests();

  rig.MainForm.Action("Setup_Parameters")->trigger();

  QVERIFY(rig.dialogs.errors.isEmpty());
  QCOMPARE(int(rig.context.State.DriveModel), model);
  QCOMPARE(rig.MainForm.ParaTabControl()->TabCaptions(), tabs);
  QCOMPARE(rig.MainForm.ParaTabControl()->TabIndex(), 0);
  QVERIFY(rig.MainForm.ParaTabControl()->isVisible());
  // Pn000 to identify the drive, then the refresh of sheet 0: Pn904 and Pn000 to Pn003.
  QCOMPARE(rig.drive.ReadRequests() - probes, std::size_t{6});
  // One heading row plus one row for each of Pn000 to Pn003. Cell takes the column first, then the
  // row.
  QCOMPARE(rig.MainForm.grdPnxxxSheet()->rowCount(), 5);
  QCOMPARE(rig.Cell(0, 1), QString("Pn000"));
  // The grid shows the last three digits separated by dashes: 0171 appears as 1-7-1.
  QCOMPARE(rig.Cell(3, 1), pn000.mid(1, 1) + "-" + pn000.mid(2, 1) + "-" + pn000.mid(3, 1));
  QCOMPARE(rig.Cell(1, 0), QString("Description"));
  QVERIFY(rig.dialogs.messages.isEmpty());
}

void TestParameterSettings::stopsTheMonitorAndTakesBackTheTabs() {
  test::GuiRig rig;
  rig.Connect();
  // The monitor's mode, tabs and timer are set by hand, so this test does not depend on the
  // Online_Monitor action.
  rig.context.State.EnterMonitorMode();
  rig.MainForm.ParaTabControl()->SetTabs({"Motor", "Pulse", "Advance"});
  rig.MainForm.Timer1()->start(200);

  rig.MainForm.Action("Setup_Parameters")->trigger();

  QVERIFY(!rig.MainForm.Timer1()->isActive());
  QVERIFY(rig.context.State.InParameterMode());
  QCOMPARE(rig.MainForm.ParaTabControl()->TabCaptions().first(), QString("Pn0xx"));
  QCOMPARE(rig.MainForm.grdPnxxxSheet()->columnCount(), 7);
}

void TestParameterSettings::dropsEditsNotYetWritten() {
  test::GuiRig rig;
  rig.Connect();
  rig.context.Values.StoreEnteredText(100, "0123");
  rig.context.Values.StoreEnteredText(988, "0001");
  rig.MainForm.Action("Setup_Parameters")->trigger();
  // Walks every slot of every sheet, not just the two edited numbers, so a mark left anywhere
  // fails. Sheet 9, index 88 gives 988, the second edit.
  for (int sheet = 0; sheet < kSheetCount; ++sheet) {
    for (int index = 0; index < kSheetSlotCount[sheet]; ++index) {
      const auto number = static_cast<std::uint16_t>(sheet * 100 + index);
      QCOMPARE(rig.context.Values.PendingWriteMark(number), std::uint8_t{0});
    }
  }
}

void TestParameterSettings::recognisesAnotherDriveOnTheSecondRun() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  const QStringList first = rig.MainForm.ParaTabControl()->TabCaptions();
  rig.MainForm.Action("Setup_Parameters")->trigger();
  QCOMPARE(rig.MainForm.ParaTabControl()->TabCaptions(), first);

  // The value changes under an open connection, so the second run has to read Pn000 again rather
  // than reuse the model it found before.
  rig.drive.SetValueText(0, "0160");
  rig.MainForm.Action("Setup_Parameters")->trigger();
  QCOMPARE(int(rig.context.State.DriveModel), 5);
  QCOMPARE(rig.MainForm.ParaTabControl()->TabCaptions().last(), QString("Pn8xx"));
}

// A Pn000 that names no model ends Parameter > Settings with a clear error; what it had shown
// stays.
void TestParameterSettings::unknownModelKeepsTheTabsItHad() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  const QStringList tabs = rig.MainForm.ParaTabControl()->TabCaptions();
  rig.drive.SetValueText(0, "0280");
  rig.context.Values.StoreEnteredText(100, "0123");

  rig.MainForm.Action("Setup_Parameters")->trigger();

  QCOMPARE(rig.dialogs.errors, QStringList{"Unknown drive model: Pn000 = 0280"});
  QCOMPARE(int(rig.context.State.DriveModel), 3);
  QCOMPARE(rig.MainForm.ParaTabControl()->TabCaptions(), tabs);
  // The edit is dropped although the model was refused: a failed run keeps the tabs and model, but
  // not pending writes.
  QCOMPARE(rig.context.Values.PendingWriteMark(100), std::uint8_t{0});
}

void TestParameterSettings::overARealPseudoTerminal() {
#ifdef Q_OS_UNIX
  test::PtyGuiRig rig({"--model", "0171"});
  QVERIFY(!rig.sim.DevicePath().isEmpty());
  TMainForm& form = rig.form;
  QVERIFY(rig.WaitUntilIdle());

  form.Action("Setup_Parameters")->trigger();
  QVERIFY(rig.WaitUntilIdle());
  // The six base tabs take indexes 0 to 5, so for 0171 Pn7xx is at 6 and Pn8xx at 7.
  form.ParaTabControl()->Tabs()->setCurrentIndex(6);  // the user picks "Pn7xx"
  // Must come before the next wait, since it checks the form while the reads are still under way.
  QVERIFY(form.ReadpmForm()->isVisible());            // while the session reads, the window goes on
  QVERIFY(rig.WaitUntilIdle());

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(form.ParaTabControl()->TabCaptions().size(), 8);
  QCOMPARE(form.grdPnxxxSheet()->Cell(0, 1), QString("Pn700"));
  // Rows do not follow the parameter index: the third row of this sheet is already Pn708.
  QCOMPARE(form.grdPnxxxSheet()->Cell(0, 3), QString("Pn708"));
  QCOMPARE(form.grdPnxxxSheet()->Cell(6, 3), QString("3000"));  // its Max follows Pn904
#else
  QSKIP("needs a pseudo-terminal");
#endif
}

}  // namespace qalt

QTEST_MAIN(qalt::TestParameterSettings)
#include "tst_parameter_settings.moc"
