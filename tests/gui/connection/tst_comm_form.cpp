// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "gui/connection/comm_form.h"
#include "gui/history/write_history.h"
#include "gui/widgets/error_report.h"
#include "serial/port_factory.h"
#include "support/gui_rig.h"
#include "support/pty_gui_rig.h"

namespace qalt {
namespace {

// The program behind the Connect dialog, with its main window in a state the test chooses.
class FakeHost final : public CommFormHost {
 public:
  bool mainWindowVisible = false;
  bool closed = false;
  int closeRequests = 0;

  TCommForm::Services Services() {
    return {.session = session_, .state = context_.State, .dialogs = dialogs_, .window = nullptr};
  }
  void SetStatusText(const QString&) override {}
  void EnableOnlineMonitor() override {}
  void ShowMainWindow() override {}
  bool MainWindowVisible() const override { return mainWindowVisible; }
  bool IsClosed() const override { return closed; }
  void CloseMainWindow() override { ++closeRequests; }
  void EditFileWithoutDrive() override { ++editFileRequests; }
  int editFileRequests = 0;
  QString PortToPreselect() const override { return {}; }
  QStringList RememberedNetworkPorts() const override { return {}; }
  PortChoice ConnectedPort() const override { return {}; }
  DriveIdentity ConnectedIdentity() const override { return {}; }
  void ConnectionMade(const PortChoice&, const QString&, const DriveIdentity&) override {}

 private:
  ManualClock clock_;
  test::ScriptedDialogs dialogs_;
  AppContext context_{clock_, [](const std::string&) { return SerialBackendPtr(); }};
  DriveSession session_{context_, DriveSession::Execution::CallerThread};
};

}  // namespace

class TestCommForm : public QObject {
  Q_OBJECT

 private slots:
  void listsComPortsThenSystemPortsWithTheDemoDriveOnAButton();
  void connects_data();
  void connects();
  void silentDriveTimesOutAndASecondOkProbesTenMore();
  void portThatCannotOpenIsReportedAndTheDialogStaysUsable();
  void okIsHeldOffWhileItsProbesRun();
  void exitEndsTheProgram();
  void enterConnects_data();
  void enterConnects();
  void tabGoesThroughTheDialogInOrder();
  void escapeOnTheReopenedDialogConnectsNothing();
  void closingTheDialogEndsTheProgram();
  void closingTheDialogEndsTheProgramOnlyWhileItIsTheWholeProgram_data();
  void closingTheDialogEndsTheProgramOnlyWhileItIsTheWholeProgram();
  void connectsOverARealPseudoTerminal();
  void driveThatAnswersOnlyTheProbeIsNotConnected();
  void slowDriveIsReadInStepAfterItsProbes_data();
  void slowDriveIsReadInStepAfterItsProbes();
  void demoDriveIsChosenInAChineseWindow_data();
  void demoDriveIsChosenInAChineseWindow();
  void rememberedDemoDriveIsFoundInTheOtherLanguage_data();
  void rememberedDemoDriveIsFoundInTheOtherLanguage();
  void everyTextShowsWholeAtAnyFontAndLanguage_data();
  void everyTextShowsWholeAtAnyFontAndLanguage();

 private:
  static void Choose(test::GuiRig& rig, const QString& text) {
    rig.MainForm.CommForm()->ComboBox1->setEditText(text);
  }
};

// A line that garbles every reply: the probe sees characters, no read gets a whole reply. No
// connection is made on such a line, and the dialog says why.
void TestCommForm::driveThatAnswersOnlyTheProbeIsNotConnected() {
  test::GuiRig rig;
  rig.drive.Faults().truncateEveryNth = 1;
  Choose(rig, "Demo drive");

  rig.MainForm.CommForm()->btnConnect->click();

  QCOMPARE(rig.dialogs.messages,
           QStringList{"The drive on Demo answers the probe but not a read of who it is (Pn000, "
                       "Pn901): no connection was made."});
  QVERIFY(!rig.MainForm.isVisible());
  QVERIFY(rig.MainForm.CommForm()->isVisible());
  QVERIFY(!rig.MainForm.MSComm1().PortOpen());
}

void TestCommForm::slowDriveIsReadInStepAfterItsProbes_data() {
  QTest::addColumn<int>("latencyMs");
  QTest::newRow("answers within the probe's wait") << 10;
  QTest::newRow("answers after it") << 60;
  QTest::newRow("answers after three probes' waits") << 130;
}

// A probe counts as answered by any character within 40 ms: a slower drive still has replies on
// their way when the reads begin. Each read must get its own reply, never the one before.
void TestCommForm::slowDriveIsReadInStepAfterItsProbes() {
  QFETCH(int, latencyMs);
  test::GuiRig rig;
  rig.drive.SetValueText(1, "0001");
  rig.drive.SetValueText(2, "0002");
  rig.drive.SetValueText(3, "0003");
  rig.drive.Faults().extraLatency = std::chrono::milliseconds(latencyMs);

  rig.ConnectAndShowParameterSettings();

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  for (const std::uint16_t number : {0, 1, 2, 3, 904}) {
    QCOMPARE(rig.context.Values.Text(number), rig.drive.ValueText(number));
  }
  QCOMPARE(rig.MainForm.History().Records().size(), std::size_t{0});
}

void TestCommForm::listsComPortsThenSystemPortsWithTheDemoDriveOnAButton() {
  test::GuiRig rig;
  QComboBox* list = rig.MainForm.CommForm()->ComboBox1;
  QVERIFY(list->count() >= 20);
  for (int i = 0; i < 20; ++i) QCOMPARE(list->itemText(i), QString::number(i + 1));
  QCOMPARE(list->findText("Demo drive"), -1);
  QCOMPARE(rig.MainForm.CommForm()->btnDemo->text(), QString("Demo drive"));
  QCOMPARE(list->currentIndex(), 0);
  QCOMPARE(list->currentText(), QString("1"));
  // Every control shows whole inside the dialog and its frame, however wide the names made them.
  TCommForm& dialog = *rig.MainForm.CommForm();
  for (QWidget* holder :
       {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(dialog.GroupBox1)}) {
    for (QWidget* control : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->isWindow()) continue;
      QVERIFY2(holder->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
  }
  // Every name shows whole in the box.
  const QFontMetrics metrics(list->font());
  for (int i = 0; i < list->count(); ++i) {
    QVERIFY2(metrics.horizontalAdvance(list->itemText(i)) < list->width(),
             qPrintable(list->itemText(i)));
  }
}

void TestCommForm::connects_data() {
  QTest::addColumn<int>("silentProbes");
  QTest::addColumn<QString>("choice");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("portName");
  QTest::newRow("first probe, COM1")
      << 0 << "1"
      << "PortOpen=COM1" << QString::fromStdString(PortNameForComNumber(1));
  QTest::newRow("fifth probe, COM3")
      << 4 << "3"
      << "PortOpen=COM3" << QString::fromStdString(PortNameForComNumber(3));
  QTest::newRow("demo drive") << 0 << "Demo drive"
                              << "PortOpen=Demo"
                              << "demo";
  QTest::newRow("typed device path") << 0 << "/dev/ttyUSB7"
                                     << "PortOpen=/dev/ttyUSB7"
                                     << "/dev/ttyUSB7";
  QTest::newRow("typed number past the list")
      << 0 << "21"
      << "PortOpen=COM21" << QString::fromStdString(PortNameForComNumber(21));
}

void TestCommForm::connects() {
  QFETCH(int, silentProbes);
  QFETCH(QString, choice);
  QFETCH(QString, status);
  QFETCH(QString, portName);
  test::GuiRig rig;
  rig.drive.Faults().silentForFirst = silentProbes;
  Choose(rig, choice);

  rig.MainForm.CommForm()->btnConnect->click();

  // The probes up to the answer, then the reads of Pn000 and Pn901 that say who answered.
  QCOMPARE(rig.drive.ReadRequests(), std::size_t(silentProbes + 1 + 2));
  QCOMPARE(rig.openedPorts, std::vector<std::string>{portName.toStdString()});
  QCOMPARE(rig.MainForm.StatusText(), status);
  QVERIFY(rig.MainForm.isVisible());
  QVERIFY(rig.MainForm.isMaximized());
  QVERIFY(!rig.MainForm.CommForm()->isVisible());
  QVERIFY(!rig.MainForm.ParaTabControl()->isVisible());
  QCOMPARE(rig.context.State.LinkState, std::int16_t{1});
  QCOMPARE(rig.context.State.ProbeFailures, std::int16_t(silentProbes));
  QVERIFY(rig.dialogs.messages.isEmpty());
  QVERIFY(rig.dialogs.errors.isEmpty());
}

void TestCommForm::silentDriveTimesOutAndASecondOkProbesTenMore() {
  test::GuiRig rig;
  rig.drive.Faults().silent = true;
  Choose(rig, "4");

  for (int press = 1; press <= 2; ++press) {
    rig.MainForm.CommForm()->btnConnect->click();

    QCOMPARE(rig.drive.ReadRequests(), std::size_t(10 * press));
    QCOMPARE(rig.dialogs.messages, QStringList(press, "Connection time out"));
    QVERIFY(!rig.MainForm.MSComm1().PortOpen());
    QCOMPARE(rig.context.State.LinkState, std::int16_t{0});
    QCOMPARE(rig.context.State.ProbeFailures, std::int16_t{0});
    QVERIFY(rig.MainForm.CommForm()->isVisible());
    QVERIFY(rig.MainForm.CommForm()->btnConnect->isEnabled());
    QVERIFY(!rig.MainForm.isVisible());
    QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=COM4"));
  }
}

void TestCommForm::portThatCannotOpenIsReportedAndTheDialogStaysUsable() {
  test::GuiRig rig;
  rig.absentPorts.insert("/dev/qalt-absent");
  Choose(rig, "/dev/qalt-absent");

  rig.MainForm.CommForm()->btnConnect->click();

  QCOMPARE(rig.dialogs.errors.size(), 1);
  QVERIFY(rig.dialogs.errors.front().contains("/dev/qalt-absent"));
  QCOMPARE(rig.drive.ReadRequests(), std::size_t{0});
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen"));
  QCOMPARE(rig.context.State.LinkState, std::int16_t{0});
  QVERIFY(rig.MainForm.CommForm()->isVisible());
  QVERIFY(rig.MainForm.CommForm()->btnConnect->isEnabled());

  Choose(rig, "Demo drive");
  rig.MainForm.CommForm()->btnConnect->click();
  QVERIFY(rig.MainForm.isVisible());
}

// A second press of OK while the probes run would open the port a second time: OK is off, and
// the session would not start a second job anyway.
void TestCommForm::okIsHeldOffWhileItsProbesRun() {
  test::GuiRig rig;
  rig.drive.Faults().silent = true;
  QPushButton* ok = rig.MainForm.CommForm()->btnConnect;
  int pressesWhileEnabled = 0;
  rig.duringWait = [&] {
    if (ok->isEnabled()) ++pressesWhileEnabled;
    ok->click();
  };

  ok->click();

  QCOMPARE(pressesWhileEnabled, 0);
  QCOMPARE(rig.drive.ReadRequests(), std::size_t{10});
  QCOMPARE(rig.openedPorts.size(), std::size_t{1});
  QVERIFY(ok->isEnabled());
}

void TestCommForm::exitEndsTheProgram() {
  test::GuiRig rig;
  QSignalSpy closed(&rig.MainForm, &TMainForm::Closed);
  rig.MainForm.CommForm()->btnExit->click();
  QCOMPARE(closed.count(), 1);
}

void TestCommForm::enterConnects_data() {
  QTest::addColumn<QString>("focus");
  QTest::newRow("in the port field") << "field";
  QTest::newRow("on the dialog") << "dialog";
}

// OK is the dialog's default: Enter connects wherever the focus is at start.
void TestCommForm::enterConnects() {
  QFETCH(QString, focus);
  test::GuiRig rig;
  TCommForm& dialog = *rig.MainForm.CommForm();
  Choose(rig, "Demo drive");
  QWidget* target = focus == "field" ? static_cast<QWidget*>(dialog.ComboBox1->lineEdit())
                                     : static_cast<QWidget*>(&dialog);

  QTest::keyClick(target, Qt::Key_Return);

  QTRY_VERIFY(rig.MainForm.isVisible());
  QCOMPARE(rig.context.State.LinkState, std::int16_t{1});
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=Demo"));
}

// Port, demo drive, Find drive, OK, Exit, Edit a File, and round again: the order they stand in,
// top to bottom.
void TestCommForm::tabGoesThroughTheDialogInOrder() {
  test::GuiRig rig;
  TCommForm& dialog = *rig.MainForm.CommForm();
  dialog.show();
  dialog.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  // The keyboard starts in the port box, its name selected so that typing replaces it.
  QCOMPARE(QApplication::focusWidget(), dialog.ComboBox1);
  QCOMPARE(dialog.ComboBox1->lineEdit()->selectedText(), dialog.ComboBox1->currentText());
  const QList<QWidget*> order = {dialog.btnDemo, dialog.btnFind,     dialog.btnConnect,
                                 dialog.btnExit, dialog.btnEditFile, dialog.ComboBox1};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), dialog.btnEditFile);
  QCOMPARE(rig.openedPorts.size(), std::size_t{0});
}

// File > Connect... again, and Escape: the dialog goes, the connection there is stays, and no port
// is opened.
void TestCommForm::escapeOnTheReopenedDialogConnectsNothing() {
  test::GuiRig rig;
  rig.Connect();
  QVERIFY(rig.MainForm.isVisible());
  rig.MainForm.Action("Connect1")->trigger();
  TCommForm& dialog = *rig.MainForm.CommForm();
  QVERIFY(dialog.isVisible());
  const std::size_t opened = rig.openedPorts.size();

  QTest::keyClick(dialog.ComboBox1->lineEdit(), Qt::Key_Escape);

  QVERIFY(!dialog.isVisible());
  QCOMPARE(rig.openedPorts.size(), opened);
  QCOMPARE(rig.context.State.LinkState, std::int16_t{1});
}

// Alt+F4 or the title bar's close: the Connect dialog is the whole program until it connects.
void TestCommForm::closingTheDialogEndsTheProgram() {
  test::GuiRig rig;
  QSignalSpy closed(&rig.MainForm, &TMainForm::Closed);

  rig.MainForm.CommForm()->close();

  QCOMPARE(closed.count(), 1);
}

void TestCommForm::closingTheDialogEndsTheProgramOnlyWhileItIsTheWholeProgram_data() {
  QTest::addColumn<bool>("mainWindowVisible");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<int>("closeRequests");
  QTest::newRow("before a drive answered") << false << false << 1;
  QTest::newRow("the main window shows") << true << false << 0;
  QTest::newRow("the program is already ending") << false << true << 0;
}

void TestCommForm::closingTheDialogEndsTheProgramOnlyWhileItIsTheWholeProgram() {
  QFETCH(bool, mainWindowVisible);
  QFETCH(bool, closed);
  QFETCH(int, closeRequests);
  FakeHost host;
  host.mainWindowVisible = mainWindowVisible;
  host.closed = closed;
  TCommForm dialog(host.Services(), host);
  dialog.show();

  dialog.close();

  QCOMPARE(host.closeRequests, closeRequests);
}

void TestCommForm::connectsOverARealPseudoTerminal() {
#ifdef Q_OS_UNIX
  test::PtyGuiRig rig;
  QVERIFY(!rig.sim.DevicePath().isEmpty());
  QVERIFY(!rig.form.CommForm()->btnConnect->isEnabled());  // the probes run on the session

  QVERIFY(rig.WaitUntilIdle());
  QVERIFY2(rig.dialogs.messages.isEmpty() && rig.dialogs.errors.isEmpty(),
           qPrintable((rig.dialogs.messages + rig.dialogs.errors).join("; ")));
  QVERIFY(rig.form.isVisible());
  QCOMPARE(rig.form.StatusText(), "PortOpen=" + rig.sim.DevicePath());
  QCOMPARE(rig.context.State.LinkState, std::int16_t{1});
#else
  QSKIP("needs a pseudo-terminal");
#endif
}

void TestCommForm::demoDriveIsChosenInAChineseWindow_data() {
  QTest::addColumn<QString>("typed");  // empty: its button
  QTest::newRow("its button") << QString();
  QTest::newRow("typed in Chinese") << "模擬驅動器";
  QTest::newRow("typed in Chinese, with spaces") << " 模擬驅動器 ";
  QTest::newRow("typed in English") << "Demo drive";
  QTest::newRow("typed by its port name") << "demo";
}

void TestCommForm::demoDriveIsChosenInAChineseWindow() {
  QFETCH(QString, typed);
  test::GuiRig rig;
  rig.MainForm.Action("Chinese")->trigger();
  TCommForm& dialog = *rig.MainForm.CommForm();
  QCOMPARE(dialog.btnDemo->text(), QString("模擬驅動器"));

  if (typed.isEmpty()) {
    dialog.btnDemo->click();
  } else {
    Choose(rig, typed);
    dialog.btnConnect->click();
  }

  QVERIFY2(rig.dialogs.messages.isEmpty(), qPrintable(rig.dialogs.messages.join("; ")));
  QCOMPARE(rig.openedPorts, std::vector<std::string>{std::string(kDemoPortName)});
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=Demo"));
  QVERIFY(rig.MainForm.isVisible());
}

// The preferences keep the demo drive by its port name: a session in the other language finds it,
// shows it under its own name, and connects to it.
void TestCommForm::rememberedDemoDriveIsFoundInTheOtherLanguage_data() {
  QTest::addColumn<QString>("connectedIn");
  QTest::addColumn<QString>("nextIn");
  QTest::addColumn<QString>("shown");
  QTest::newRow("English, then Chinese") << "English"
                                         << "Chinese"
                                         << "模擬驅動器";
  QTest::newRow("Chinese, then English") << "Chinese"
                                         << "English"
                                         << "Demo drive";
}

void TestCommForm::rememberedDemoDriveIsFoundInTheOtherLanguage() {
  QFETCH(QString, connectedIn);
  QFETCH(QString, nextIn);
  QFETCH(QString, shown);
  test::GuiRig first;
  first.MainForm.Action(connectedIn.toLatin1().constData())->trigger();
  first.MainForm.CommForm()->btnDemo->click();
  QVERIFY(first.MainForm.isVisible());
  // The dialog shows the chosen demo drive under its name in the language switched to.
  first.MainForm.Action(nextIn.toLatin1().constData())->trigger();
  first.MainForm.Action("Connect1")->trigger();
  QCOMPARE(first.MainForm.CommForm()->ComboBox1->currentText(), shown);
  first.MainForm.CommForm()->btnExit->click();

  test::GuiRig second(first.preferences.Path());
  TCommForm& dialog = *second.MainForm.CommForm();
  QCOMPARE(dialog.ComboBox1->currentText(), shown);
  dialog.btnConnect->click();

  QCOMPARE(second.openedPorts, std::vector<std::string>{std::string(kDemoPortName)});
  QCOMPARE(second.MainForm.StatusText(), QString("PortOpen=Demo"));
}

void TestCommForm::everyTextShowsWholeAtAnyFontAndLanguage_data() {
  QTest::addColumn<bool>("chinese");
  QTest::addColumn<double>("fontScale");
  QTest::newRow("English") << false << 1.0;
  QTest::newRow("Chinese") << true << 1.0;
  QTest::newRow("English, twice the font") << false << 2.0;
  QTest::newRow("Chinese, twice the font") << true << 2.0;
}

// A larger font (a scaled screen's, the user's) or the Chinese captions make the dialog grow:
// every control gets the room its text asks for, inside the dialog and its frame.
void TestCommForm::everyTextShowsWholeAtAnyFontAndLanguage() {
  QFETCH(bool, chinese);
  QFETCH(double, fontScale);
  test::GuiRig rig;
  if (chinese) rig.MainForm.Action("Chinese")->trigger();
  TCommForm& dialog = *rig.MainForm.CommForm();
  QFont font = dialog.font();
  font.setPointSizeF(font.pointSizeF() * fontScale);
  dialog.setFont(font);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));

  for (QWidget* holder :
       {static_cast<QWidget*>(&dialog), static_cast<QWidget*>(dialog.GroupBox1)}) {
    for (QWidget* control : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->isWindow()) continue;
      const QString name = control->objectName();
      QVERIFY2(holder->rect().contains(control->geometry()), qPrintable(name));
      QVERIFY2(control->width() >= control->sizeHint().width(), qPrintable(name));
      QVERIFY2(control->height() >= control->sizeHint().height(), qPrintable(name));
    }
  }
  // The group box's title too.
  const QFontMetrics metrics(dialog.GroupBox1->font());
  QVERIFY(dialog.GroupBox1->width() > metrics.horizontalAdvance(dialog.GroupBox1->title()));
  // And the whole dialog on its screen, however small the screen is in the dialog's pixels.
  QVERIFY(dialog.screen()->availableGeometry().contains(dialog.geometry()));
}

}  // namespace qalt

QTEST_MAIN(qalt::TestCommForm)
#include "tst_comm_form.moc"
