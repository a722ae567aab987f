// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>

#include "gui/app/window_translators.h"
#include "gui/connection/comm_form.h"
#include "gui/editing/read_pm_form.h"
#include "gui/parameter_files/progress_form.h"
#include "gui/sheets/pm_data_form.h"
#include "gui/widgets/error_report.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"

namespace qalt {

// Drives the main window through its menu actions against a simulated drive and scripted dialogs,
// then checks what the user would see and the state the forms share. Each test that needs a window
// builds its own GuiRig, so no modes, values or dialog answers carry over from one test to the
// next. The rig starts without a connection; tests that need a drive call Connect or
// ConnectAndShowParameterSettings before they trigger an action. Errors are expected to end up in
// the scripted dialogs' list, which is why many tests finish by checking that it is empty. The
// last test depends on the application object created in main.
class TestMainForm : public QObject {
  Q_OBJECT

 private slots:
  void startUpShowsOnlyTheConnectDialog();
  void sharedStateComesBackAfterADisconnect();
  void portPanelWidensForALongPortNameAndComesBack();
  void windows_data();
  void windows();
  void menu_data();
  void menu();
  void itemThatNeedsTheDriveIsRefusedWithoutOne_data();
  void itemThatNeedsTheDriveIsRefusedWithoutOne();
  void unknownMenuItemFailsLoudly();
  void readSheetAgainShowsWhatTheDriveHoldsNow();
  void readSheetAgainDoesNothingInMonitorMode();
  void fileFilter_data();
  void fileFilter();
  void aboutShowsTheVersion();
  void exitStopsTheTimerBeforeTheWindowCloses();
  void errorReportShowsTheMessageAndGoesOn();
  void errorInAnEventHandlerIsReported();
};

void TestMainForm::startUpShowsOnlyTheConnectDialog() {
  test::GuiRig rig;
  TMainForm& form = rig.MainForm;

  QVERIFY(!form.isVisible());
  QVERIFY(form.CommForm()->isVisible());
  // The list type is spelled out because the forms are of different classes, and a bare braced
  // list of their pointers would not deduce to one element type.
  for (QWidget* hidden : std::initializer_list<QWidget*>{form.PmDataForm(), form.SavePmForm(),
                                                         form.OpenPmForm(), form.ReadpmForm()}) {
    QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
  }
  // The main window is hidden, so isVisible() would be false for any child. isVisibleTo() tells
  // whether the tabs would appear once the window is shown.
  QVERIFY(!form.ParaTabControl()->isVisibleTo(&form));
  QCOMPARE(form.ParaTabControl()->Tabs()->count(), 0);
  QVERIFY(!form.Timer1()->isActive());
  // The interval is already set while the timer stands still.
  QCOMPARE(form.Timer1()->interval(), 200);
  QCOMPARE(form.StatusText(), QString("PortOpen"));
  QVERIFY(!form.MSComm1().PortOpen());
}

// A drive connected, monitored, set up and disconnected leaves the window's modes and flags as a
// fresh window has them: nothing of the monitor or of a read lingers once the drive is gone.
void TestMainForm::sharedStateComesBackAfterADisconnect() {
  // Serves as the reference: the expected values are read from an untouched window and not written
  // out here, so a changed default needs no change in this test.
  test::GuiRig fresh;
  test::GuiRig rig;
  rig.Connect();
  rig.MainForm.Action("Online_Monitor")->trigger();
  QCOMPARE(rig.context.State.MonitorMode, std::uint8_t{1});
  rig.MainForm.Action("Setup_Parameters")->trigger();
  // Proves that Settings really read from the drive. Without that, the comparison after the
  // disconnect would have little to show.
  QVERIFY(!rig.context.Values.Text(0).empty());
  // A fresh window has confirmed no link; the probe of this connection did.
  QVERIFY(rig.context.State.LinkState != fresh.context.State.LinkState);
  rig.MainForm.Action("Disconnect1")->trigger();

  const SharedState& expected = fresh.context.State;
  const SharedState& state = rig.context.State;
  QCOMPARE(state.ParameterMode, expected.ParameterMode);
  QCOMPARE(state.MonitorMode, expected.MonitorMode);
  QCOMPARE(state.ReadInProgress, expected.ReadInProgress);
  QCOMPARE(state.ProbeFailures, expected.ProbeFailures);
  QCOMPARE(state.DisplayLanguage, expected.DisplayLanguage);
  QVERIFY(!rig.MainForm.Timer1()->isActive());
  // A disconnect leaves the main window open.
  QVERIFY(rig.MainForm.isVisible());
  QVERIFY(rig.dialogs.errors.isEmpty());
}

// The port's panel keeps a width of its own, wider only while a port's name needs it.
void TestMainForm::portPanelWidensForALongPortNameAndComesBack() {
  test::GuiRig rig;
  TMainForm& form = rig.MainForm;
  // The layout has to be live for the panel's width to mean anything.
  form.show();
  auto* panel = form.findChild<QLabel*>("StatusPanel0");
  QVERIFY(panel);
  // Layout changes are applied through the event loop, so the widths are polled and not read once.
  QTRY_COMPARE(panel->width(), panel->minimumWidth());
  const int fresh = panel->width();

  panel->setText("PortOpen=/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  QTRY_VERIFY(panel->width() > fresh);
  // Being wider is not enough: the whole name has to fit.
  QVERIFY(panel->width() >= panel->sizeHint().width());

  panel->setText("PortOpen");
  // Back to exactly the first width, so the long name leaves no lasting minimum behind.
  QTRY_COMPARE(panel->width(), fresh);
}

void TestMainForm::windows_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("caption");
  // True for windows that must spring back to their designed size. False means the size is not
  // checked here, not that the window must be resizable.
  QTest::addColumn<bool>("fixedSize");
  QTest::newRow("main") << "MainForm"
                        << "QALT/B" << false;
  // 184 wide unless a port's name needs more: checked with the port list.
  QTest::newRow("connect") << "CommForm"
                           << "Connect" << false;
  QTest::newRow("sheet fill") << "PmDataForm"
                              << "PmDataForm" << false;
  QTest::newRow("save") << "SavePmForm"
                        << "Downloading Parameters..." << true;
  QTest::newRow("open") << "OpenPmForm"
                        << "Uploading Parameters..." << true;
  QTest::newRow("reading") << "ReadpmForm"
                           << "QALT/B" << false;
}

void TestMainForm::windows() {
  QFETCH(QString, name);
  QFETCH(QString, caption);
  QFETCH(bool, fixedSize);
  test::GuiRig rig;
  TMainForm& form = rig.MainForm;
  QWidget* windows[] = {&form,
                        form.CommForm(),
                        form.PmDataForm(),
                        form.SavePmForm(),
                        form.OpenPmForm(),
                        form.ReadpmForm()};
  QWidget* window = nullptr;
  for (QWidget* candidate : windows) {
    if (candidate->objectName() == name) window = candidate;
  }
  // Catches a name that matches no form, before the pointer is used.
  QVERIFY(window);
  QCOMPARE(window->windowTitle(), caption);
  if (fixedSize) {
    // Laid out once for its bar and button: a resize, by the user or the window manager, and
    // a show bring it back to that size.
    const QSize designed = window->size();
    // An empty size would make the resize checks meaningless, since doubling or halving it changes
    // nothing.
    QVERIFY(!designed.isEmpty());
    // Enlarged while hidden and shrunk while shown, so both directions are tried as well as the
    // show in between.
    window->resize(designed * 2);
    window->show();
    QCOMPARE(window->size(), designed);
    window->resize(designed / 2);
    QCOMPARE(window->size(), designed);
    window->hide();
  }
  // The remaining four, CommForm, SavePmForm, OpenPmForm and ReadpmForm, must offer no close,
  // minimize or maximize button. The second test fails if either of its two flags is set.
  if (name != "MainForm" && name != "PmDataForm") {
    QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(window->windowFlags() & Qt::WindowMinMaxButtonsHint));
  }
}

void TestMainForm::menu_data() {
  QTest::addColumn<QString>("menu");
  QTest::addColumn<QStringList>("items");  // object name = caption
  // Order counts, because items are compared by position. An empty caption, as in "N2=", marks a
  // separator.
  QTest::newRow("File") << "File"
                        << QStringList{"Open2=Open",
                                       "Save2=Save",
                                       "CompareWithFile=Compare with File...",
                                       "Report1=Report...",
                                       "EditFile1=Edit File...",
                                       "CompareFiles1=Compare Files...",
                                       "BackupBeforeOpen1=Back up the drive before Open",
                                       "N2=",
                                       "Connect1=Connect...",
                                       "Disconnect1=Disconnect",
                                       "N1=",
                                       "Exit1=Exit"};
  QTest::newRow("Edit") << "Edit" << QStringList{"Undo1=Undo", "Redo1=Redo"};
  QTest::newRow("Parameter") << "Parameters"
                             << QStringList{"Setup_Parameters=Settings", "FindParameter=Find...",
                                            "ReadSheetAgain=Read Sheet Again",
                                            "N3=", "DriveRestarted1=Drive restarted"};
  QTest::newRow("Monitor") << "Monitor"
                           << QStringList{"Online_Monitor=Online Monitor",
                                          "ExportCsv=Export CSV...",
                                          "FastSampling=Sample as fast as the line allows"};
  QTest::newRow("Plot") << "PlotMenu" << QStringList{"SaveImage=Save image..."};
  // The entry that opens the Language submenu has a caption but no object name, hence nothing
  // before the equals sign. The submenu's own items are in the next row.
  QTest::newRow("View") << "View" << QStringList{"History1=History", "=Language"};
  QTest::newRow("Language") << "Language" << QStringList{"English=English", "Chinese=繁體中文"};
  QTest::newRow("Help") << "Help" << QStringList{"About1=About"};
}

void TestMainForm::menu() {
  QFETCH(QString, menu);
  QFETCH(QStringList, items);
  test::GuiRig rig;
  const auto* found = rig.MainForm.findChild<QMenu*>(menu);
  QVERIFY(found);
  const QList<QAction*> actions = found->actions();
  // Checked first, because the loop indexes actions by the position in items.
  QCOMPARE(actions.size(), items.size());
  for (qsizetype i = 0; i < items.size(); ++i) {
    // split() keeps empty parts, so "N2=" still gives two strings and the index 1 below is valid.
    const QStringList nameAndCaption = items[i].split('=');
    QCOMPARE(actions[i]->objectName(), nameAndCaption[0]);
    QCOMPARE(WithoutMnemonic(actions[i]->text()), nameAndCaption[1]);
    QCOMPARE(actions[i]->isSeparator(), nameAndCaption[1].isEmpty());
    // Nothing is connected in this rig, and still each item is enabled. Items that need a drive
    // are refused with a message when triggered, not greyed out.
    QVERIFY(actions[i]->isEnabled());
  }
}

void TestMainForm::itemThatNeedsTheDriveIsRefusedWithoutOne_data() {
  QTest::addColumn<QString>("item");
  // The refusal quotes the caption as the menu shows it, including any trailing dots: "Compare
  // with File... was not started: ...".
  QTest::addColumn<QString>("caption");
  QTest::newRow("Open") << "Open2"
                        << "Open";
  QTest::newRow("Compare") << "CompareWithFile"
                           << "Compare with File...";
  QTest::newRow("Undo") << "Undo1"
                        << "Undo";
  QTest::newRow("Redo") << "Redo1"
                        << "Redo";
  QTest::newRow("Settings") << "Setup_Parameters"
                            << "Settings";
  QTest::newRow("Online Monitor") << "Online_Monitor"
                                  << "Online Monitor";
  QTest::newRow("Read Sheet Again") << "ReadSheetAgain"
                                    << "Read Sheet Again";
}

void TestMainForm::itemThatNeedsTheDriveIsRefusedWithoutOne() {
  QFETCH(QString, item);
  QFETCH(QString, caption);
  test::GuiRig rig;
  // An answer waiting for a file dialog. If the command got as far as asking for a file, it would
  // use this up and the count below would no longer be 1.
  rig.dialogs.filesToOpen << "never.qalt";

  rig.MainForm.Action(item.toLatin1().constData())->trigger();

  // The refusal appears in the status bar, while the list of error dialogs stays empty.
  QCOMPARE(rig.MainForm.StatusBar1()->currentMessage(),
           caption + " was not started: no drive is connected; File > Connect... chooses one.");
  QCOMPARE(rig.dialogs.filesToOpen.size(), 1);  // nothing asked for a file
  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY(rig.openedPorts.empty());
}

void TestMainForm::readSheetAgainShowsWhatTheDriveHoldsNow() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 106);
  const int row = test::RowOf(106);
  const QString before = rig.Cell(3, row);
  // Changes the drive behind the store's back, so the cell can show the new value only after a
  // fresh read. 0028 is hex for the 40 expected below.
  rig.drive.SetValueText(106, "0028");  // changed at the drive's own keypad
  // Taken after the sheet is shown, so the reads that filled it the first time don't count.
  const std::size_t readsBefore = rig.drive.ReadRequests();

  QCOMPARE(rig.MainForm.Action("ReadSheetAgain")->shortcut(), QKeySequence(Qt::Key_F5));
  rig.MainForm.Action("ReadSheetAgain")->trigger();

  QVERIFY(rig.drive.ReadRequests() > readsBefore);
  QCOMPARE(rig.Cell(3, row), QString("40"));
  // Guards against a drive that held 40 from the start, where the test would pass without any
  // refresh.
  QVERIFY(rig.Cell(3, row) != before);
  QVERIFY(rig.dialogs.errors.isEmpty());
}

void TestMainForm::readSheetAgainDoesNothingInMonitorMode() {
  test::GuiRig rig;
  rig.Connect();
  rig.MainForm.Action("Online_Monitor")->trigger();
  QCOMPARE(rig.context.State.MonitorMode, std::uint8_t{1});

  rig.MainForm.Action("ReadSheetAgain")->trigger();

  // Reading the sheet belongs to parameter mode. Here the command must neither switch modes nor
  // bring up the reading window, and it raises no error either.
  QCOMPARE(rig.context.State.MonitorMode, std::uint8_t{1});
  QVERIFY(!rig.context.State.InParameterMode());
  QVERIFY(!rig.MainForm.ReadpmForm()->isVisible());
  QVERIFY(rig.dialogs.errors.isEmpty());
}

void TestMainForm::unknownMenuItemFailsLoudly() {
  test::GuiRig rig;
  // Action() looks items up by object name, and "Save" is just the caption of Save2. Throwing
  // makes a mistyped name show up at once, where a null action would crash at its first use.
  QVERIFY_THROWS_EXCEPTION(std::logic_error, rig.MainForm.Action("Save"));
  QCOMPARE(WithoutMnemonic(rig.MainForm.Action("Save2")->text()), QString("Save"));
}

void TestMainForm::fileFilter_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("qtFilter");
  QTest::newRow("the program's filter") << TMainForm::kFileFilter << "Text Documents (*.qalt)";
  // The part after the bar is the pattern. Qt wants it in parentheses behind the label, so it is
  // added when the label lacks it.
  QTest::newRow("label without its pattern") << "Parameter files|*.qalt"
                                             << "Parameter files (*.qalt)";
}

void TestMainForm::fileFilter() {
  QFETCH(QString, filter);
  QFETCH(QString, qtFilter);
  QCOMPARE(FileFilter::Parse(filter).ToQtFilter(), qtFilter);
}

void TestMainForm::aboutShowsTheVersion() {
  test::GuiRig rig;
  rig.MainForm.Action("About1")->trigger();
  QCOMPARE(rig.dialogs.messages, QStringList{"Ver 1.06"});
}

void TestMainForm::exitStopsTheTimerBeforeTheWindowCloses() {
  test::GuiRig rig;
  TMainForm& form = rig.MainForm;
  form.show();
  // Started by hand, since no connection is made here that could start it.
  form.Timer1()->start(200);
  // Begins as true so that the test fails if Closed is never emitted.
  bool timerRanAtClose = true;
  // The timer is sampled while Closed is being emitted. A look at it after the trigger could not
  // tell whether it stopped before or after the window closed.
  connect(&form, &TMainForm::Closed, this, [&] { timerRanAtClose = form.Timer1()->isActive(); });
  QSignalSpy closed(&form, &TMainForm::Closed);

  form.Action("Exit1")->trigger();

  QCOMPARE(closed.count(), 1);
  QVERIFY(!timerRanAtClose);
  QVERIFY(!form.isVisible());
  QVERIFY(form.IsClosed());
}

void TestMainForm::errorReportShowsTheMessageAndGoesOn() {
  test::GuiRig rig;
  QAction action;
  int stepsDone = 0;
  // Guarded wraps the handler so that an exception ends in the dialogs' error list instead of
  // escaping through Qt's signal delivery.
  connect(&action, &QAction::triggered, this, Guarded(rig.dialogs, &rig.MainForm, [&] {
    // Counted before the throw, so the count shows that the handler was entered both times.
    ++stepsDone;
    throw std::runtime_error("'None' is not a valid integer value");
  }));

  action.trigger();
  // The second trigger shows that the connection survives an error.
  action.trigger();

  QCOMPARE(stepsDone, 2);
  // This constructor makes a list of two equal strings, one for each trigger.
  QCOMPARE(rig.dialogs.errors, QStringList(2, "'None' is not a valid integer value"));
  rig.MainForm.Action("About1")->trigger();
  QCOMPARE(rig.dialogs.messages, QStringList{"Ver 1.06"});
}

namespace {

// An object whose event handler throws, as a grid's key handler might.
class ThrowingReceiver : public QObject {
 public:
  bool event(QEvent* event) override {
    // Just the User event throws. Others go to QObject as usual, so the receiver can be created
    // and destroyed normally.
    if (event->type() == QEvent::User) throw std::runtime_error("from an event handler");
    return QObject::event(event);
  }
};

}  // namespace

void TestMainForm::errorInAnEventHandlerIsReported() {
  // Null unless the program's application is a ReportingApplication, as main below makes sure.
  auto* application = qobject_cast<ReportingApplication*>(QCoreApplication::instance());
  QVERIFY(application);
  test::ScriptedDialogs dialogs;
  application->SetDialogs(&dialogs);
  ThrowingReceiver receiver;

  // The event queue takes ownership of a posted event and deletes it, so it must come from new.
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  QCoreApplication::processEvents();

  // Done before the comparison, because a failing QCOMPARE returns at once and the application
  // would keep a pointer to a local that is gone.
  application->SetDialogs(nullptr);
  QCOMPARE(dialogs.errors, QStringList{"from an event handler"});
}

}  // namespace qalt

// Written out because QTEST_MAIN would create a plain application object, and errors from event
// handlers would not be reported. The application comes before the test object, as Qt needs it
// before any widget is made.
int main(int argc, char** argv) {
  qalt::ReportingApplication application(argc, argv);
  qalt::TestMainForm test;
  return QTest::qExec(&test, argc, argv);
}
#include "tst_main_form.moc"
