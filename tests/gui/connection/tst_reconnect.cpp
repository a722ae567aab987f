// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "gui/connection/comm_form.h"
#include "gui/widgets/error_report.h"
#include "protocol/tmscomm.h"
#include "serial/port_factory.h"
#include "support/files.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"
#include "support/preferences_folder.h"
#include "support/sim_process.h"

namespace qalt {
namespace {

const QString kLostText = "PortOpen=COM1 — lost, reconnecting...";

std::string Com1() {
  return PortNameForComNumber(1);
}

// Connects on COM1, reads the first sheet, then pulls the cable: the port is gone and cannot be
// opened again until the test plugs it back in.
void ConnectThenPullTheCable(test::GuiRig& rig) {
  rig.ConnectAndShowParameterSettings();
  rig.port->Disconnect();
  rig.absentPorts.insert(Com1());
}

bool OnlyReads(const test::GuiRig& rig) {
  for (const ReceivedFrame& received : rig.drive.ReceivedFrames()) {
    if (!received.frame.ends_with("????\r")) return false;
  }
  return true;
}

}  // namespace

class TestReconnect : public QObject {
  Q_OBJECT

 private slots:
  void lostPortIsRetriedWithoutABoxAndTheSheetIsReadAgain();
  void pulledCableIsNoticedWhileTheWindowIsIdle();
  void rereadThatFailsIsNotRepeatedAtEveryReconnection();
  void commandsThatNeedTheDriveWaitForIt_data();
  void commandsThatNeedTheDriveWaitForIt();
  void saveStillKeepsWhatWasReadWhileReconnecting();
  void saveKeepsTheLostDrivesValuesWhenAnotherAnswersMeanwhile();
  void disconnectThenConnectAnotherPortFromTheFileMenu();
  void connectPressedDuringAPollFollowsIt();
  void lastPortThatAnsweredIsPreselectedNextRun_data();
  void lastPortThatAnsweredIsPreselectedNextRun();
  void reconnectsThroughALinkToANewSimulator();
  void failedConnectKeepsTheWorkingConnection_data();
  void failedConnectKeepsTheWorkingConnection();
  void driveThatAnswersTheProbeButNotTheReadsIsOneSteadyState();
  void disconnectDropsAWriteBackQueuedBeforeIt();
};

void TestReconnect::lostPortIsRetriedWithoutABoxAndTheSheetIsReadAgain() {
  test::GuiRig rig;
  ConnectThenPullTheCable(rig);
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1"));

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);  // the read finds the port gone
  for (int attempt = 0; attempt < 3; ++attempt) rig.MainForm.Connection().RetryNow();

  QCOMPARE(rig.dialogs.errors.size(), 1);  // the tab's read, once; the retries say nothing
  QCOMPARE(rig.MainForm.StatusText(), kLostText);
  QVERIFY(rig.MainForm.Connection().Retrying());
  QCOMPARE(rig.MainForm.ParaTabControl()->TabIndex(), 0);

  rig.absentPorts.clear();
  rig.drive.ClearReceivedFrames();
  const std::size_t writes = rig.drive.WriteRequests();
  rig.MainForm.Connection().RetryNow();

  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1"));
  QCOMPARE(rig.MainForm.Note(), QString("Reconnected"));
  QVERIFY(!rig.MainForm.Connection().Retrying());
  QCOMPARE(rig.drive.WriteRequests(), writes);
  QVERIFY(OnlyReads(rig));
  // The probe, then the sheet on screen read again.
  QCOMPARE(rig.drive.ReceivedFrames().front().frame, std::string(":P901????\r"));
  QVERIFY(rig.drive.ReadRequests() > 10);
  QCOMPARE(rig.dialogs.errors.size(), 1);
  QCOMPARE(rig.dialogs.messages.size(), 0);
}

void TestReconnect::pulledCableIsNoticedWhileTheWindowIsIdle() {
  test::GuiRig rig;
  ConnectThenPullTheCable(rig);

  rig.MainForm.Connection().CheckPortNow();

  QCOMPARE(rig.MainForm.StatusText(), kLostText);
  QVERIFY(rig.dialogs.errors.isEmpty());
}

// A drive that answers the probe but falls silent in the middle of the sheet: the read after the
// reconnection fails without a box, and the next reconnection does not start the loop again.
void TestReconnect::rereadThatFailsIsNotRepeatedAtEveryReconnection() {
  test::GuiRig rig;
  ConnectThenPullTheCable(rig);
  rig.MainForm.Connection().CheckPortNow();
  rig.absentPorts.clear();
  rig.drive.Faults().silentAfter = static_cast<int>(rig.drive.ReadRequests()) + 3;

  rig.MainForm.Connection().RetryNow();  // the probe is answered, the sheet is not

  QCOMPARE(rig.MainForm.StatusText(), kLostText);
  rig.drive.Faults().silentAfter = 0;
  rig.drive.ClearReceivedFrames();
  rig.MainForm.Connection().RetryNow();

  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1"));
  // The probe and the reads of who answered, and no sheet.
  QCOMPARE(rig.drive.ReceivedFrames().size(), std::size_t{3});
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));

  // The user's own read of a tab works, and makes the next reconnection read again.
  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);
  QCOMPARE(rig.Cell(0, 1), QString("Pn100"));
  rig.port->Disconnect();
  rig.MainForm.Connection().CheckPortNow();
  rig.drive.ClearReceivedFrames();
  rig.MainForm.Connection().RetryNow();
  QVERIFY(rig.drive.ReceivedFrames().size() > 10);
}

void TestReconnect::commandsThatNeedTheDriveWaitForIt_data() {
  QTest::addColumn<QString>("command");
  QTest::newRow("Settings") << "Setup_Parameters";
  QTest::newRow("Open") << "Open2";
  QTest::newRow("Online Monitor") << "Online_Monitor";
}

void TestReconnect::commandsThatNeedTheDriveWaitForIt() {
  QFETCH(QString, command);
  test::GuiRig rig;
  ConnectThenPullTheCable(rig);
  rig.MainForm.Connection().CheckPortNow();
  const std::size_t opened = rig.openedPorts.size();

  rig.MainForm.findChild<QAction*>(command)->trigger();

  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY2(rig.MainForm.StatusBar1()->currentMessage().contains("was not started"),
           qPrintable(rig.MainForm.StatusBar1()->currentMessage()));
  QCOMPARE(rig.openedPorts.size(), opened);
  QVERIFY(!rig.MainForm.Timer1()->isActive());
}

void TestReconnect::saveStillKeepsWhatWasReadWhileReconnecting() {
  test::GuiRig rig;
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("before.qalt") << dir.filePath("kept.qalt");
  rig.ConnectAndShowParameterSettings();
  rig.MainForm.Action("Save2")->trigger();
  rig.port->Disconnect();
  rig.absentPorts.insert(Com1());
  rig.MainForm.Connection().CheckPortNow();

  rig.MainForm.Action("Save2")->trigger();

  QCOMPARE(rig.dialogs.messages.size(), 1);
  QVERIFY(rig.dialogs.messages.front().contains("read from the drive before"));
  QCOMPARE(test::ReadBytes(dir.filePath("kept.qalt")),
           test::ReadBytes(dir.filePath("before.qalt")));
}

// The port is lost as a Save begins, and while the user chooses the file's name another drive
// answers on the same port: the file holds what the lost drive gave, nothing of the other one, and
// the name is not asked for a file that is then refused.
void TestReconnect::saveKeepsTheLostDrivesValuesWhenAnotherAnswersMeanwhile() {
  test::GuiRig rig;
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("before.qalt") << dir.filePath("kept.qalt");
  rig.ConnectAndShowParameterSettings();
  rig.MainForm.Action("Save2")->trigger();
  DriveSimulator other{rig.clock, "0061"};
  other.SetValueText(100, "012C");
  rig.port->Disconnect();
  rig.dialogs.whileChoosing = [&] {
    rig.answering = &other;
    rig.MainForm.Connection().CheckPortNow();
    rig.MainForm.Connection().RetryNow();
  };

  rig.MainForm.Action("Save2")->trigger();

  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1"));  // the other drive answered
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(rig.dialogs.messages.size(), 1);
  QVERIFY(rig.dialogs.messages.front().contains("read from the drive before"));
  QCOMPARE(test::ReadBytes(dir.filePath("kept.qalt")),
           test::ReadBytes(dir.filePath("before.qalt")));
  QCOMPARE(other.WriteRequests(), std::size_t{0});
}

void TestReconnect::disconnectThenConnectAnotherPortFromTheFileMenu() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  TCommForm& dialog = *rig.MainForm.CommForm();

  rig.MainForm.Action("Disconnect1")->trigger();

  QCOMPARE(rig.MainForm.StatusText(), QString("Not connected"));
  QVERIFY(!rig.MainForm.MSComm1().PortOpen());
  QVERIFY(!rig.MainForm.Action("Disconnect1")->isEnabled());
  rig.MainForm.Action("Setup_Parameters")->trigger();
  QVERIFY(rig.MainForm.StatusBar1()->currentMessage().contains("File > Connect..."));

  rig.MainForm.Action("Connect1")->trigger();
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.btnExit->text(), QString("Cancel"));
  QCOMPARE(dialog.ComboBox1->currentText(), QString("1"));  // the port that answered last

  dialog.btnDemo->click();

  QVERIFY(!dialog.isVisible());
  QVERIFY(rig.MainForm.isVisible());
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=Demo"));
  QCOMPARE(rig.openedPorts.back(), std::string(kDemoPortName));
  // Another drive may have answered: its parameters are read afresh.
  QVERIFY(!rig.MainForm.ParaTabControl()->isVisible());
  rig.MainForm.Action("Setup_Parameters")->trigger();
  QVERIFY(rig.MainForm.ParaTabControl()->isVisible());

  rig.MainForm.Action("Connect1")->trigger();
  QCOMPARE(dialog.ComboBox1->currentText(), QString("Demo drive"));
  dialog.btnExit->click();  // Cancel: the program goes on
  QVERIFY(!dialog.isVisible());
  QVERIFY(rig.MainForm.isVisible());
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=Demo"));
  QVERIFY(rig.dialogs.errors.isEmpty());
}

// OK pressed while the monitor polls the drive: the new connection is made right after the poll,
// and the one before is not dropped without it.
void TestReconnect::connectPressedDuringAPollFollowsIt() {
  test::GuiRig rig;
  rig.Connect();
  rig.MainForm.Action("Online_Monitor")->trigger();
  TCommForm& dialog = *rig.MainForm.CommForm();
  rig.MainForm.Action("Connect1")->trigger();
  bool pressed = false;
  rig.drive.OnFrameReceived([&](const ReceivedFrame&) {
    if (pressed || !rig.MainForm.DriveBusy()) return;
    pressed = true;
    dialog.btnDemo->click();
    QVERIFY(rig.MainForm.Connection().IsOpen());  // still the connection before
  });

  rig.MainForm.Timer1Timer();

  QVERIFY(pressed);
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=Demo"));
  QCOMPARE(rig.openedPorts.back(), std::string(kDemoPortName));
  QVERIFY(!dialog.isVisible());
  QVERIFY(dialog.btnConnect->isEnabled());
  QVERIFY(rig.dialogs.errors.isEmpty());
}

void TestReconnect::failedConnectKeepsTheWorkingConnection_data() {
  QTest::addColumn<QString>("newPort");
  QTest::newRow("a port that does not open") << "absent";
  QTest::newRow("a drive that never answers") << "silent";
}

// File > Connect... to a port where no drive answers: the connection there was goes on, the
// status says so, and every OK gets the whole series of ten probes.
void TestReconnect::failedConnectKeepsTheWorkingConnection() {
  QFETCH(QString, newPort);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  DriveSimulator silent(rig.clock);
  silent.Faults().silent = true;
  rig.absentPorts.insert("/dev/qalt-absent");
  TCommForm& dialog = *rig.MainForm.CommForm();

  for (int press = 1; press <= 2; ++press) {
    rig.MainForm.Action("Connect1")->trigger();
    dialog.ComboBox1->setEditText(newPort == "absent" ? "/dev/qalt-absent" : "7");
    rig.answering = &silent;
    dialog.btnConnect->click();
    rig.answering = nullptr;
    if (newPort == "silent") QCOMPARE(silent.ReadRequests(), std::size_t(10 * press));
  }
  dialog.btnExit->click();  // Cancel

  QCOMPARE(rig.dialogs.errors.size() + rig.dialogs.messages.size(), 2);
  QVERIFY(rig.MainForm.Connection().IsOpen());
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1"));
  QVERIFY(rig.MainForm.MSComm1().PortOpen());
  QCOMPARE(rig.context.State.LinkState, std::int16_t{1});
  // The drive of the working connection still answers the commands.
  rig.drive.ClearReceivedFrames();
  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);
  QCOMPARE(rig.Cell(0, 1), QString("Pn100"));
  QVERIFY(rig.drive.ReceivedFrames().size() > 10);
}

// A line that garbles every reply: the probe sees characters, no read gets a whole reply. The
// status says "not answering" and stays so, tried again at a slower pace; nothing is reread.
void TestReconnect::driveThatAnswersTheProbeButNotTheReadsIsOneSteadyState() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.port->Disconnect();
  rig.MainForm.Connection().CheckPortNow();
  rig.drive.Faults().truncateEveryNth = 1;
  QStringList statuses;
  connect(&rig.MainForm.Connection(), &ConnectionWatch::StatusChanged,
          [&](const QString& text) { statuses << text; });

  for (int attempt = 0; attempt < 3; ++attempt) rig.MainForm.Connection().RetryNow();

  QCOMPARE(statuses, QStringList{"PortOpen=COM1 — not answering"});
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1 — not answering"));
  QVERIFY(rig.MainForm.Connection().Retrying());
  QCOMPARE(rig.MainForm.Note(), QString());
  QVERIFY(rig.dialogs.errors.isEmpty());

  rig.drive.Faults().truncateEveryNth = 0;
  rig.MainForm.Connection().RetryNow();
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM1"));
  QCOMPARE(rig.MainForm.Note(), QString("Reconnected"));
}

// A write-back waiting behind a job when the user chooses File > Disconnect does not go out at
// the next connection.
void TestReconnect::disconnectDropsAWriteBackQueuedBeforeIt() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);
  bool queued = false;
  rig.duringWait = [&] {
    // Inside the write-back of Pn105: Pn106 is confirmed, then the user disconnects.
    if (queued || !rig.MainForm.DriveBusy()) return;
    queued = true;
    QVERIFY(test::EnterValue(rig, 106, "20"));
    rig.MainForm.Action("Disconnect1")->trigger();
  };
  QVERIFY(test::EnterValue(rig, 105, "500"));
  rig.duringWait = nullptr;
  QVERIFY(queued);
  rig.drive.ClearReceivedFrames();

  rig.MainForm.Action("Connect1")->trigger();
  rig.MainForm.CommForm()->btnConnect->click();
  rig.MainForm.Action("Setup_Parameters")->trigger();

  QVERIFY(rig.MainForm.Connection().IsOpen());
  for (const ReceivedFrame& received : rig.drive.ReceivedFrames()) {
    QVERIFY2(received.frame.ends_with("????\r"), received.frame.c_str());
  }
}

void TestReconnect::lastPortThatAnsweredIsPreselectedNextRun_data() {
  QTest::addColumn<QString>("choice");
  QTest::addColumn<QString>("preselected");
  QTest::newRow("COM number") << "3"
                              << "3";
  QTest::newRow("typed device path") << "/dev/ttyUSB7"
                                     << "/dev/ttyUSB7";
  QTest::newRow("demo drive") << "Demo drive"
                              << "Demo drive";
}

void TestReconnect::lastPortThatAnsweredIsPreselectedNextRun() {
  QFETCH(QString, choice);
  QFETCH(QString, preselected);
  test::GuiRig first;
  first.MainForm.CommForm()->ComboBox1->setEditText(choice);
  first.Connect();
  QVERIFY(first.MainForm.isVisible());

  test::GuiRig second(first.preferences.Path());

  QCOMPARE(second.MainForm.CommForm()->ComboBox1->currentText(), preselected);
}

// The adapter comes back under another device, reached through the same link: the program
// reopens the link, probes, and reads the sheet on screen again, without a box and without
// writing anything.
void TestReconnect::reconnectsThroughALinkToANewSimulator() {
#ifdef Q_OS_UNIX
  QTemporaryDir dir;
  const QString link = dir.filePath("ttyUSB-qalt");
  const QString log = dir.filePath("second.log");
  auto first = std::make_unique<test::SimProcess>();
  QVERIFY(QFile::link(first->DevicePath(), link));
  test::PreferencesFolder preferences;
  SteadyClock clock;
  test::ScriptedDialogs dialogs;
  AppContext context{clock, MakePortFactory(clock)};
  TMainForm form{context, dialogs};
  form.CommForm()->ComboBox1->setEditText(link);
  form.CommForm()->btnConnect->click();
  QTRY_VERIFY_WITH_TIMEOUT(form.isVisible(), 5000);
  form.Action("Setup_Parameters")->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(form.ParaTabControl()->isVisible() && !form.DriveBusy(), 10000);

  first.reset();
  QTRY_COMPARE_WITH_TIMEOUT(form.StatusText(), "PortOpen=" + link + " — lost, reconnecting...",
                            3000);
  test::SimProcess second({"--log", log});
  QVERIFY(QFile::remove(link));
  QVERIFY(QFile::link(second.DevicePath(), link));

  QTRY_COMPARE_WITH_TIMEOUT(form.StatusText(), "PortOpen=" + link, 3000);
  // The sheet on screen is read again.
  QTRY_VERIFY_WITH_TIMEOUT(!form.DriveBusy(), 5000);
  second.Stop();
  QVERIFY2(dialogs.errors.isEmpty() && dialogs.messages.isEmpty(),
           qPrintable((dialogs.errors + dialogs.messages).join("; ")));
  const QStringList frames =
      QString::fromLatin1(test::ReadBytes(log)).split('\n', Qt::SkipEmptyParts);
  // The probe, the reads of who answered (Pn000, Pn901), then the sheet on screen (Pn000 again).
  QVERIFY2(frames.size() >= 7 && frames.front().contains(":P901????") &&
               frames.filter(":P000????").size() == 2,
           qPrintable(frames.join("|")));
  for (const QString& frame : frames) QVERIFY2(frame.contains("????"), qPrintable(frame));
  form.close();
#else
  QSKIP("needs a pseudo-terminal");
#endif
}

}  // namespace qalt

QTEST_MAIN(qalt::TestReconnect)
#include "tst_reconnect.moc"
