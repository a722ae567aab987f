// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "catalogue/catalogue.h"
#include "context/app_context.h"
#include "core/clock.h"
#include "gui/app/main_form.h"
#include "gui/app/preferences.h"
#include "gui/connection/comm_form.h"
#include "gui/widgets/string_grid.h"
#include "gui/widgets/tab_control.h"
#include "serial/port_factory.h"
#include "support/port_holder.h"
#include "support/preferences_folder.h"
#include "support/scripted_dialogs.h"
#include "support/sim_log.h"
#include "support/sim_process.h"

namespace qalt {
namespace {

// A simulated drive on a pseudo-terminal, logging what it took in.
struct LoggedSim {
  // The log member is declared before sim, so it is initialised first and can be handed to the
  // simulator in its --log option; with the two members swapped, sim would be given a string not
  // yet constructed.
  LoggedSim(const QTemporaryDir& dir, const QString& name, const QStringList& options)
      : log(dir.filePath(name + ".log")), sim(options + QStringList{"--log", log}) {}
  QString Device() const { return sim.DevicePath(); }
  QString log;
  test::SimProcess sim;
};

// The program in real time, its Connect dialog listing the ports a test gives it.
struct FindRig {
  // The lister is stored in the dialog and outlives this constructor, so it holds its own copy of
  // the names: callers pass a temporary list. RefreshPorts() then rebuilds the dialog's list,
  // which was made before this lister was set.
  explicit FindRig(const std::vector<QString>& ports) {
    form.CommForm()->SetPortLister([ports] {
      std::vector<DetectedPort> listed;
      for (const QString& port : ports) listed.push_back({port, {}, {}});
      return listed;
    });
    form.CommForm()->RefreshPorts();
  }

  // Presses Find drive and lets the window's events run until the search, and the connection
  // it may have started, are over.
  bool Find() {
    // Waiting for Searching() to end is not enough, as a search that finds a drive goes on into a
    // connection, during which the session is busy. The result is false when both are not over
    // within 15 seconds, so callers wrap the call in QVERIFY.
    form.CommForm()->btnFind->click();
    return QTest::qWaitFor(
        [this] { return !form.CommForm()->Searching() && !form.Session().Busy(); }, 15000);
  }

  QString Found() const { return form.CommForm()->lblFound->text(); }

  test::PreferencesFolder preferences;
  SteadyClock clock;
  test::ScriptedDialogs dialogs;
  AppContext context{clock, MakePortFactory(clock)};
  TMainForm form{context, dialogs};
};

// Every frame a drive took in asks for a value: nothing was written to it.
bool OnlyReads(const QString& log) {
  static const QRegularExpression read(R"(^:P[0-9]{3}\?\?\?\?\\r$)");
  // An empty log passes too, so this shows that nothing was written, not that the drive was asked
  // anything.
  for (const QString& frame : test::ReceivedFrames(log)) {
    if (!read.match(frame).hasMatch()) return false;
  }
  return true;
}

}  // namespace

// Find drive in the Connect dialog over simulated drives on pseudo-terminals.
class TestFindDrive : public QObject {
  Q_OBJECT

 private slots:
  void connectsToTheOneDriveThatAnswers();
  void noDriveSaysSoOnceAndNamesEveryPort();
  void severalDrivesLetTheUserChoose_data();
  void severalDrivesLetTheUserChoose();
  void portHeldByAnotherIsListedWithItsReason();
  void stoppedSearchConnectsNothingAndClosesItsPorts();
  void rememberedNetworkPortIsListedButNeverProbed();
  void connectedPortIsNotAskedAgain_data();
  void connectedPortIsNotAskedAgain();
  void otherDriveFoundWhileConnectedIsOnlyAChoice_data();
  void otherDriveFoundWhileConnectedIsOnlyAChoice();
};

void TestFindDrive::connectsToTheOneDriveThatAnswers() {
  QTemporaryDir dir;
  LoggedSim silent(dir, "silent", {"--silent"});
  LoggedSim drive(dir, "drive", {});
  LoggedSim otherSilent(dir, "other", {"--silent"});
  // The drive that answers is neither the first nor the last port, so a search that just took one
  // end of the list would fail here.
  FindRig rig({silent.Device(), drive.Device(), otherSilent.Device()});
  QVERIFY(rig.Find());
  QCOMPARE(rig.form.StatusText(), "PortOpen=" + drive.Device());
  QVERIFY(rig.form.isVisible());
  QVERIFY2(rig.dialogs.messages.isEmpty(), qPrintable(rig.dialogs.messages.join('\n')));
  QVERIFY(rig.dialogs.offered.isEmpty());
  QVERIFY2(rig.Found().contains(drive.Device() + ": drive Pn000 0-7-1, Pn901 262"),
           qPrintable(rig.Found()));
  QVERIFY2(rig.Found().contains(silent.Device() + ": no answer"), qPrintable(rig.Found()));
  for (const LoggedSim* sim : {&silent, &drive, &otherSilent}) QVERIFY(OnlyReads(sim->log));
  // Opening a port again succeeds only once the search has let go of it, so this checks that the
  // silent ports were closed.
  QVERIFY(test::PortOpensAgain(silent.Device()));
  QVERIFY(test::PortOpensAgain(otherSilent.Device()));
  // The drive found is the one the program now talks to.
  QVERIFY(!test::PortOpensAgain(drive.Device()));
  // File > Connect... opens the dialog afresh, without what the last search found.
  rig.form.CommForm()->show();
  QVERIFY2(rig.Found().isEmpty(), qPrintable(rig.Found()));
}

void TestFindDrive::noDriveSaysSoOnceAndNamesEveryPort() {
  QTemporaryDir dir;
  LoggedSim silent(dir, "silent", {"--silent"});
  LoggedSim otherSilent(dir, "other", {"--silent"});
  // This path fails at opening rather than by silence, so the message has to give two different
  // reasons side by side.
  const QString missing = "/dev/qalt-no-such-port";
  FindRig rig({silent.Device(), missing, otherSilent.Device()});
  QVERIFY(rig.Find());
  // Three ports fail, yet one box reports them all; the port that cannot be opened raises no error
  // box of its own, as the check on errors below confirms.
  QCOMPARE(rig.dialogs.messages.size(), 1);
  const QString message = rig.dialogs.messages.front();
  QVERIFY2(message.startsWith("No drive answered on any of these ports:\n"), qPrintable(message));
  QVERIFY2(message.contains(silent.Device() + ": no answer"), qPrintable(message));
  QVERIFY2(message.contains(otherSilent.Device() + ": no answer"), qPrintable(message));
  QVERIFY2(message.contains(missing + ": Cannot open port " + missing), qPrintable(message));
  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY(!rig.form.isVisible());
  // The dialog stays usable after a failed search: OK can be pressed, and the button that read
  // "Stop search" is back to its first text.
  QVERIFY(rig.form.CommForm()->btnConnect->isEnabled());
  QCOMPARE(rig.form.CommForm()->btnFind->text(), QString("Find drive"));
  QVERIFY(OnlyReads(silent.log));
  QVERIFY(test::PortOpensAgain(silent.Device()));
  QVERIFY(test::PortOpensAgain(otherSilent.Device()));
}

void TestFindDrive::severalDrivesLetTheUserChoose_data() {
  QTest::addColumn<int>("choice");
  // Both numbers count the drives that answered, not the ports listed: the silent port between
  // them is not offered, so choice 1 is the third port of the list.
  QTest::addColumn<int>("connected");  // the drive connected to, -1 for none
  QTest::newRow("first") << 0 << 0;
  QTest::newRow("second") << 1 << 1;
  QTest::newRow("cancelled") << -1 << -1;
}

void TestFindDrive::severalDrivesLetTheUserChoose() {
  QFETCH(int, choice);
  QFETCH(int, connected);
  QTemporaryDir dir;
  // The model option makes this drive report Pn000 as 0-6-1 where the default one reports 0-7-1,
  // so the two offered lines differ in more than the port.
  LoggedSim first(dir, "first", {"--model", "0061"});
  LoggedSim silent(dir, "silent", {"--silent"});
  LoggedSim second(dir, "second", {});
  FindRig rig({first.Device(), silent.Device(), second.Device()});
  // The answer is set before the search starts, because the question comes up while Find() is
  // still waiting.
  rig.dialogs.choices = {choice};
  QVERIFY(rig.Find());
  QCOMPARE(rig.dialogs.offered.size(), 1);
  const QStringList offered = rig.dialogs.offered.front();
  QCOMPARE(offered, (QStringList{first.Device() + " — Pn000 0-6-1, Pn901 262",
                                 second.Device() + " — Pn000 0-7-1, Pn901 262"}));
  const std::vector<const LoggedSim*> drives = {&first, &second};
  if (connected < 0) {
    QVERIFY(!rig.form.isVisible());
    for (const LoggedSim* drive : drives) QVERIFY(test::PortOpensAgain(drive->Device()));
  } else {
    QCOMPARE(rig.form.StatusText(), "PortOpen=" + drives[connected]->Device());
    // With two drives, 1 - connected is the index of the other: 0 gives 1 and 1 gives 0. The drive
    // not chosen has to be released although it answered.
    QVERIFY(test::PortOpensAgain(drives[1 - connected]->Device()));
  }
  for (const LoggedSim* drive : drives) QVERIFY(OnlyReads(drive->log));
  QVERIFY(test::PortOpensAgain(silent.Device()));
}

// Two drives, one of them held by another program: the free one is the one drive found, and the
// other is listed with why it could not be asked.
void TestFindDrive::portHeldByAnotherIsListedWithItsReason() {
  QTemporaryDir dir;
  LoggedSim held(dir, "held", {});
  LoggedSim free(dir, "free", {});
  // The port is taken before the search begins, and stays taken until the holder is reset below.
  std::unique_ptr<QSerialPort> holder = test::HoldOpen(held.Device());
  QVERIFY(holder);
  FindRig rig({held.Device(), free.Device()});
  QVERIFY(rig.Find());
  QVERIFY(rig.dialogs.offered.isEmpty());
  QCOMPARE(rig.form.StatusText(), "PortOpen=" + free.Device());
  QVERIFY2(rig.Found().contains(held.Device() + ": Cannot open port " + held.Device()),
           qPrintable(rig.Found()));
  // Not one frame reached the held drive, so its line in the result comes from the failed opening
  // alone.
  QVERIFY(test::ReceivedFrames(held.log).isEmpty());
  // Once the holder lets go, the port has to open, which shows that the search kept no hold on it
  // either.
  holder.reset();
  QVERIFY(test::PortOpensAgain(held.Device()));
}

void TestFindDrive::stoppedSearchConnectsNothingAndClosesItsPorts() {
  QTemporaryDir dir;
  LoggedSim silent(dir, "silent", {"--silent"});
  // Answers once its first probes went unanswered: after the search was stopped.
  LoggedSim late(dir, "late", {"--silent-for", "5"});
  FindRig rig({silent.Device(), late.Device()});
  TCommForm& dialog = *rig.form.CommForm();
  // The button is clicked directly, since Find() would wait for the search to end and leave no
  // moment to stop it.
  dialog.btnFind->click();
  QVERIFY(dialog.Searching());
  QCOMPARE(dialog.btnFind->text(), QString("Stop search"));
  QVERIFY(!dialog.btnConnect->isEnabled());
  dialog.btnFind->click();
  // Stopping may take a few turns of the event loop, so the dialog's state is checked only once
  // the search reports its end.
  QVERIFY(QTest::qWaitFor([&dialog] { return !dialog.Searching(); }, 5000));
  QCOMPARE(dialog.btnFind->text(), QString("Find drive"));
  QVERIFY(dialog.btnFind->isEnabled());
  QVERIFY(dialog.btnConnect->isEnabled());
  QVERIFY(rig.dialogs.messages.isEmpty());
  QVERIFY(rig.dialogs.offered.isEmpty());
  QVERIFY(!rig.form.isVisible());
  QVERIFY2(rig.Found().contains(late.Device() + ": stopped"), qPrintable(rig.Found()));
  QVERIFY(test::PortOpensAgain(silent.Device()));
  QVERIFY(test::PortOpensAgain(late.Device()));
  QVERIFY(OnlyReads(late.log));
}

// A device server named once may serve other drives now: Find drive leaves it alone.
void TestFindDrive::rememberedNetworkPortIsListedButNeverProbed() {
  QTemporaryDir dir;
  LoggedSim drive(dir, "drive", {});
  // A real listener stands behind the remembered name, on a free port the system picks because 0
  // is asked for, so the name is one that could be connected to.
  QTcpServer deviceServer;
  QVERIFY(deviceServer.listen(QHostAddress::LocalHost, 0));
  const QString networkPort = "rfc2217://127.0.0.1:" + QString::number(deviceServer.serverPort());
  FindRig rig({drive.Device()});
  Preferences().RememberNetworkPort(networkPort);
  // The name was remembered after the rig had filled the list, so the list has to be built again
  // to show it.
  rig.form.CommForm()->RefreshPorts();
  QVERIFY(rig.form.CommForm()->ComboBox1->findText(networkPort) >= 0);

  QVERIFY(rig.Find());
  QVERIFY2(!rig.Found().contains(networkPort), qPrintable(rig.Found()));
  QVERIFY(rig.form.isVisible());
  QVERIFY(!deviceServer.waitForNewConnection(0));
}

void TestFindDrive::connectedPortIsNotAskedAgain_data() {
  QTest::addColumn<bool>("otherPort");
  QTest::addColumn<bool>("listedByLink");  // the list names it by a link to the device
  // A second name the list gives the device after the first: "link", "path" (the same path
  // again) or none.
  QTest::addColumn<QString>("secondName");
  QTest::newRow("beside a silent port") << true << false << QString();
  QTest::newRow("alone") << false << false << QString();
  QTest::newRow("listed by a link") << true << true << QString();
  QTest::newRow("and by a link after it") << true << false << "link";
  QTest::newRow("by a link and by its path") << true << true << "path";
  QTest::newRow("twice by its path") << true << false << "path";
  QTest::newRow("alone, and by a link") << false << false << "link";
}

// File > Connect... and Find drive while connected: the window's own port is held by its
// connection, and is said to be connected rather than found busy.
void TestFindDrive::connectedPortIsNotAskedAgain() {
  QFETCH(bool, otherPort);
  QFETCH(bool, listedByLink);
  QFETCH(QString, secondName);
  QTemporaryDir dir;
  LoggedSim drive(dir, "drive", {});
  LoggedSim silent(dir, "silent", {"--silent"});
  // The first search only connects; the silent port, whose ten probes take their time, is
  // listed for the second one, which the test looks at.
  FindRig rig({drive.Device()});
  QVERIFY(rig.Find());
  QCOMPARE(rig.form.StatusText(), "PortOpen=" + drive.Device());
  const qsizetype framesBefore = test::ReceivedFrames(drive.log).size();

  QStringList connected = {drive.Device()};  // the names the list gives the device
  if (listedByLink) {
    connected.front() = dir.filePath("drive-link");
    QVERIFY(QFile::link(drive.Device(), connected.front()));
  }
  if (secondName == "link") {
    connected << dir.filePath("drive-second-link");
    QVERIFY(QFile::link(drive.Device(), connected.back()));
  } else if (secondName == "path") {
    connected << drive.Device();
  }
  std::vector<QString> listed = {connected.begin(), connected.end()};
  if (otherPort) listed.push_back(silent.Device());
  rig.form.CommForm()->SetPortLister([listed] {
    std::vector<DetectedPort> ports;
    for (const QString& port : listed) ports.push_back({port, {}, {}});
    return ports;
  });
  rig.form.CommForm()->show();
  QVERIFY(rig.Find());
  QCOMPARE(rig.dialogs.messages.size(), 1);
  const QString message = rig.dialogs.messages.front();
  if (otherPort) {
    QVERIFY2(message.startsWith("No drive answered on any of these ports:\n"), qPrintable(message));
    QVERIFY2(message.contains(silent.Device() + ": no answer"), qPrintable(message));
    for (const QString& name : connected) {
      QVERIFY2(message.contains(name + ": connected now, not asked (drive Pn000 0-7-1, Pn901 262)"),
               qPrintable(message));
    }
    QVERIFY2(!message.contains("Cannot open port"), qPrintable(message));
  } else {
    QCOMPARE(message, "There is no serial port but the connected one (" + connected.join(", ") +
                          ") to look for a drive on.");
  }
  QVERIFY(rig.dialogs.offered.isEmpty());
  QCOMPARE(test::ReceivedFrames(drive.log).size(), framesBefore);
  QCOMPARE(rig.form.StatusText(), "PortOpen=" + drive.Device());
  QVERIFY(rig.form.CommForm()->btnConnect->isEnabled());
  QVERIFY(!test::PortOpensAgain(drive.Device()));
}

void TestFindDrive::otherDriveFoundWhileConnectedIsOnlyAChoice_data() {
  QTest::addColumn<int>("choice");  // in the list offered; -1 cancels
  QTest::addColumn<bool>("switches");
  QTest::newRow("the connected drive") << 0 << false;
  QTest::newRow("cancelled") << -1 << false;
  QTest::newRow("the other drive") << 1 << true;
}

// Connected to one drive with Pn1xx on screen, Find drive finds one other drive: the user is
// asked, the connected drive offered first, and the window goes on with the drive it has
// unless the user picks the other one.
void TestFindDrive::otherDriveFoundWhileConnectedIsOnlyAChoice() {
  QFETCH(int, choice);
  QFETCH(bool, switches);
  QTemporaryDir dir;
  LoggedSim working(dir, "working", {"--no-pace"});
  LoggedSim other(dir, "other", {"--model", "0061"});
  FindRig rig({working.Device()});
  QVERIFY(rig.Find());
  QCOMPARE(rig.form.StatusText(), "PortOpen=" + working.Device());
  rig.form.Action("Setup_Parameters")->trigger();
  QVERIFY(QTest::qWaitFor([&] { return !rig.form.Session().Busy(); }, 15000));
  rig.form.ParaTabControl()->Tabs()->setCurrentIndex(1);
  QVERIFY(QTest::qWaitFor([&] { return !rig.form.Session().Busy(); }, 15000));
  StringGrid* grid = rig.form.grdPnxxxSheet();
  QCOMPARE(grid->Cell(0, 1), QString("Pn100"));
  QStringList values;
  for (int row = 1; row < grid->rowCount(); ++row) values << grid->Cell(3, row);

  rig.form.CommForm()->SetPortLister(
      [listed = std::vector<QString>{working.Device(), other.Device()}] {
        std::vector<DetectedPort> ports;
        for (const QString& port : listed) ports.push_back({port, {}, {}});
        return ports;
      });
  rig.form.CommForm()->show();
  rig.dialogs.choices = {choice};
  QVERIFY(rig.Find());

  QCOMPARE(rig.dialogs.offered.size(), 1);
  QCOMPARE(rig.dialogs.offered.front(),
           (QStringList{working.Device() + " — Pn000 0-7-1, Pn901 262, connected now",
                        other.Device() + " — Pn000 0-6-1, Pn901 262"}));
  QVERIFY2(rig.Found().contains(working.Device() +
                                ": connected now, not asked (drive Pn000 0-7-1, Pn901 262)"),
           qPrintable(rig.Found()));
  QVERIFY(rig.dialogs.messages.isEmpty());
  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY(OnlyReads(other.log));
  if (switches) {
    QCOMPARE(rig.form.StatusText(), "PortOpen=" + other.Device());
    QVERIFY(test::PortOpensAgain(working.Device()));
    return;
  }
  // Nothing of the connection went: its port, its sheet and the values read from it.
  QCOMPARE(rig.form.StatusText(), "PortOpen=" + working.Device());
  QVERIFY(test::PortOpensAgain(other.Device()));
  QVERIFY(rig.form.ParaTabControl()->isVisible());
  QCOMPARE(rig.form.ShownSheet(), std::uint16_t{1});
  QStringList valuesAfter;
  for (int row = 1; row < grid->rowCount(); ++row) valuesAfter << grid->Cell(3, row);
  QCOMPARE(valuesAfter, values);
  QCOMPARE(rig.form.CommForm()->isVisible(), choice < 0);

  // The next entry goes to the drive the window works with.
  const std::span<const CatalogueRow> rows = SheetRows(1);
  const auto pn106 = std::find_if(rows.begin(), rows.end(),
                                  [](const CatalogueRow& row) { return row.number == 106; });
  QVERIFY(pn106 != rows.end());
  grid->setCurrentCell(static_cast<int>(pn106 - rows.begin()) + 1, 3);
  QTest::keyClick(grid, Qt::Key_Return);
  auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, "20");
  QTest::keyClick(editor, Qt::Key_Return);
  QVERIFY(QTest::qWaitFor(
      [&] { return test::ReceivedFrames(working.log).contains(":P1060014\\r"); }, 15000));
  QVERIFY(OnlyReads(other.log));
}

}  // namespace qalt

// The tests work on real windows, so this main sets up a full application object and needs a
// platform plugin to run.
QTEST_MAIN(qalt::TestFindDrive)
#include "tst_find_drive.moc"
