// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "gui/connection/comm_form.h"
#include "gui/history/write_history.h"
#include "gui/parameter_files/compare_commands.h"
#include "gui/parameter_files/compare_form.h"
#include "gui/parameter_files/progress_form.h"
#include "serial/port_factory.h"
#include "support/files.h"
#include "support/gui_rig.h"

namespace qalt {
namespace {

// The simulated drive starts with Pn000 0071, Pn100 0190 and Pn304 0064; this file differs from
// it in a number, a signed and a digit-coded parameter, and agrees on Pn305 (200).
const QByteArray kThreeDiffer = "P0000171\r\nP10005DC\r\nP304F448\r\nP30500C8\r\n";

// The cells run from kNumber up to kColumnCount, which leaves out the tick box in kChosen and
// gives five texts a row: number, name, unit, the drive's value and the file's value. Each of
// these cells must hold an item, because item() returns null for a cell without one and its text
// is read at once.
QStringList Row(const TCompareForm& form, int row) {
  QStringList cells;
  for (int col = TCompareForm::kNumber; col < TCompareForm::kColumnCount; ++col) {
    cells << form.table->item(row, col)->text();
  }
  return cells;
}

// Joins each row into one string, so that a single QCOMPARE covers the number of rows, their order
// and every text, for example "Pn304 | Internal speed 1 | RPM | 100 | -3000". The names depend on
// the window language, so a test that compares them sets the language first.
QStringList RowsOf(const TCompareForm& form) {
  QStringList rows;
  for (int row = 0; row < form.table->rowCount(); ++row) rows << Row(form, row).join(" | ");
  return rows;
}

// Keeps the order of arrival and includes a write the drive refused, since a frame is picked by
// its request text and not by the answer it got. The reads that go out before the writes are left
// out; FramesOf shows those too.
QStringList WriteFramesOf(const DriveSimulator& drive) {
  QStringList frames;
  for (const ReceivedFrame& received : drive.ReceivedFrames()) {
    // A read asks with "????"; everything else is a write.
    if (received.frame.find("????") == std::string::npos) {
      frames << QString::fromStdString(received.frame).trimmed();
    }
  }
  return frames;
}

// Every frame the drive took in, reads included, without its carriage return.
QStringList FramesOf(const DriveSimulator& drive) {
  QStringList frames;
  for (const ReceivedFrame& received : drive.ReceivedFrames()) {
    frames << QString::fromStdString(received.frame).trimmed();
  }
  return frames;
}

// A rig showing the drive's sheets, and File > Compare with File... chosen on `content`.
struct CompareRig {
  QTemporaryDir folder;
  test::GuiRig rig;
  // Bound to the form inside rig, so rig has to be declared before it. The folder comes before
  // both and is therefore removed last, which keeps setup.qalt in place for as long as the rig
  // exists.
  TCompareForm& form = *rig.MainForm.Comparing()->Form();

  // The path is queued as the answer of the file dialog before the action is triggered. The tests
  // look at the form straight after construction, so they rely on the whole comparison, reads
  // included, being over when trigger() returns.
  explicit CompareRig(const QByteArray& content) {
    rig.ConnectAndShowParameterSettings();
    const QString path = folder.filePath("setup.qalt");
    test::WriteBytes(path, content);
    rig.dialogs.filesToOpen << path;
    rig.MainForm.Action("CompareWithFile")->trigger();
  }
};

}  // namespace

// Compares a parameter file with the simulated drive and writes chosen rows back, checking both
// the window and the frames that reached the drive. Each test builds its own rig, so no state
// passes from one to the next, and Qt Test runs a slot once for every row of the slot of the same
// name ending in _data. The usual course is to compare, check rows, call ClearReceivedFrames and
// press the write button; without the clearing, the reads of the comparison would be among the
// recorded frames.
class TestCompareWithFile : public QObject {
  Q_OBJECT

 private slots:
  void showsTheDifferencesInTheirSheetForms();
  void writesOnlyTheCheckedRowsInAscendingOrder();
  void refusalStopsTheWritesAndIsNamed();
  void identicalDriveAndFileSaySoInOneLine();
  void writesWaitForADrive();
  void filterNarrowsTheRows_data();
  void filterNarrowsTheRows();
  void badFileIsRefusedBeforeAnyRead();
  void onlyCheckedRowsTheFilterShowsAreWritten_data();
  void onlyCheckedRowsTheFilterShowsAreWritten();
  void newConnectionMakesTheComparisonStale_data();
  void newConnectionMakesTheComparisonStale();
  void connectionMadeWhileTheWriteWaitedStopsIt();
  void valueTheDriveChangedSinceTheComparisonIsNotWritten();
  void keyboardAlone_data();
  void keyboardAlone();
};

// The file's four records give three rows, because Pn305 holds 00C8 (200) on both sides. The
// values are shown as the sheets show them and not as raw hex: 0171 appears as 1-7-1, 05DC as
// 1500, and F448 as -3000, since 0xF448 is 62536 and 62536 - 65536 = -3000.
void TestCompareWithFile::showsTheDifferencesInTheirSheetForms() {
  CompareRig compare(kThreeDiffer);
  QVERIFY(compare.form.isVisible());
  QVERIFY(compare.rig.dialogs.errors.isEmpty());
  compare.rig.MainForm.SetWindowLanguage(0);
  QCOMPARE(RowsOf(compare.form),
           (QStringList{"Pn000 | Servo function selection | --- | 0-7-1 | 1-7-1",
                        "Pn100 | KVP1 | 0.1Hz | 400 | 1500",
                        "Pn304 | Internal speed 1 | RPM | 100 | -3000"}));
  // No row may start checked and the write button must be off, so that a comparison by itself
  // cannot lead to a write.
  for (int row = 0; row < compare.form.table->rowCount(); ++row) {
    QCOMPARE(compare.form.table->item(row, TCompareForm::kChosen)->checkState(), Qt::Unchecked);
  }
  QVERIFY(!compare.form.btnWriteSelected->isEnabled());
  // The read was Save's: every parameter, with its progress window gone at the end.
  QVERIFY(compare.rig.drive.ReadRequests() >= 311);
  QVERIFY(!compare.rig.MainForm.SavePmForm()->isVisible());
}

void TestCompareWithFile::writesOnlyTheCheckedRowsInAscendingOrder() {
  CompareRig compare(kThreeDiffer);
  // Checked in descending order on purpose: the frames below must still come out as Pn000 before
  // Pn304, which shows that the order follows the numbers and not the clicks.
  compare.form.SetChecked(304, true);
  compare.form.SetChecked(0, true);
  compare.rig.drive.ClearReceivedFrames();
  compare.form.btnWriteSelected->click();
  QCOMPARE(WriteFramesOf(compare.rig.drive), (QStringList{":P0000171", ":P304F448"}));
  // Pn100 differs as well but was not checked, so the drive must still hold its own 0190 (400).
  QCOMPARE(compare.rig.drive.ValueText(100), std::string("0190"));
  QVERIFY(compare.rig.dialogs.errors.isEmpty());
  // Each write journalled under its cause, with the value as the sheet shows it.
  const std::vector<WriteRecord>& journal = compare.rig.MainForm.History().Records();
  QCOMPARE(journal.size(), std::size_t{2});
  QCOMPARE(journal[1].parameter, std::uint16_t{304});
  QCOMPARE(journal[1].shown, std::string("-3000"));
  QCOMPARE(journal[1].cause, std::string("compare"));
  QVERIFY(journal[1].accepted);
  // What is left to differ, and the sheet on screen showing what the drive now holds.
  QCOMPARE(compare.form.table->rowCount(), 1);
  QCOMPARE(compare.form.table->item(0, TCompareForm::kNumber)->text(), QString("Pn100"));
  QCOMPARE(compare.rig.Cell(3, 1), QString("1-7-1"));
}

void TestCompareWithFile::refusalStopsTheWritesAndIsNamed() {
  CompareRig compare(kThreeDiffer);
  // The refused parameter lies between the two others, which splits the three writes into one that
  // succeeds, one that is sent and refused, and one that must not be sent at all.
  compare.rig.drive.Faults().refuseWrites = {100};
  for (const std::uint16_t number : {0, 100, 304}) compare.form.SetChecked(number, true);
  compare.rig.drive.ClearReceivedFrames();
  compare.form.btnWriteSelected->click();
  // The drive received the frame for Pn100 although it refused it, so two frames are expected.
  // Pn304 is missing from the list, and its value 0064 and the two remaining rows confirm that
  // only Pn000 went through.
  QCOMPARE(WriteFramesOf(compare.rig.drive), (QStringList{":P0000171", ":P10005DC"}));
  QCOMPARE(compare.rig.dialogs.errors,
           QStringList{"The drive did not confirm the write of Pn100 (value 05DC). The writes "
                       "stopped there: Pn000 was written, Pn100 and the ones after it were not."});
  QCOMPARE(compare.rig.drive.ValueText(304), std::string("0064"));
  QCOMPARE(compare.form.table->rowCount(), 2);
}

// Losing the connection leaves the comparison on screen and its rows can still be checked. The
// button then answers with a reason in the status bar, sends not even a read, and leaves the row
// checked, so the choice is still there once a drive is connected.
void TestCompareWithFile::writesWaitForADrive() {
  CompareRig compare(kThreeDiffer);
  compare.rig.MainForm.Action("Disconnect1")->trigger();
  compare.form.SetChecked(304, true);
  compare.rig.drive.ClearReceivedFrames();
  compare.form.btnWriteSelected->click();
  QVERIFY(compare.rig.drive.ReceivedFrames().empty());
  QVERIFY(compare.rig.MainForm.StatusBar1()->currentMessage().startsWith(
      "Write selected to drive was not started: no drive is connected"));
  QCOMPARE(compare.form.Chosen().size(), std::size_t{1});
}

// Each of the three records equals what the simulated drive starts with, so there is no row to
// show and a message takes the place of the window. The count of 3 is the number of records in the
// file, although the drive holds many more parameters.
void TestCompareWithFile::identicalDriveAndFileSaySoInOneLine() {
  CompareRig compare("P0000071\r\nP1000190\r\nP3040064\r\n");
  QVERIFY(!compare.form.isVisible());
  QCOMPARE(compare.rig.dialogs.messages,
           QStringList{"The drive holds the values of setup.qalt: 3 parameters compared, none "
                       "differs."});
}

// The filter text may match in any shown column: pn1 finds the number Pn100 whatever its case,
// speed finds the name of Pn304, and 1-7-1 finds the file's value of Pn000. The names are English
// because the test sets language 0 before typing.
void TestCompareWithFile::filterNarrowsTheRows_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QStringList>("numbers");
  QTest::newRow("nothing") << "" << QStringList{"Pn000", "Pn100", "Pn304"};
  QTest::newRow("number") << "304" << QStringList{"Pn304"};
  QTest::newRow("Pn number, any case") << "pn1" << QStringList{"Pn100"};
  QTest::newRow("English text") << "speed" << QStringList{"Pn304"};
  QTest::newRow("a shown value") << "1-7-1" << QStringList{"Pn000"};
  QTest::newRow("no match") << "flux" << QStringList{};
}

void TestCompareWithFile::filterNarrowsTheRows() {
  QFETCH(QString, filter);
  QFETCH(QStringList, numbers);
  CompareRig compare(kThreeDiffer);
  compare.rig.MainForm.SetWindowLanguage(0);
  QTest::keyClicks(compare.form.filter, filter);
  QStringList visible;
  for (const std::uint16_t number : compare.form.VisibleNumbers()) {
    visible << QString::fromStdString(ParameterName(number));
  }
  QCOMPARE(visible, numbers);
}

// The first record is well formed and the second has 00G1 where four hex digits belong. Comparing
// the read count before and after shows that the whole file is checked first, so a bad record at
// its end costs none of the drive's 311 reads.
void TestCompareWithFile::badFileIsRefusedBeforeAnyRead() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir folder;
  const QString path = folder.filePath("bad.qalt");
  test::WriteBytes(path, "P1000064 P10100G1");
  rig.dialogs.filesToOpen << path;
  const std::size_t readsBefore = rig.drive.ReadRequests();
  rig.MainForm.Action("CompareWithFile")->trigger();
  QCOMPARE(rig.drive.ReadRequests(), readsBefore);
  QCOMPARE(rig.dialogs.errors.size(), 1);
  QVERIFY(rig.dialogs.errors[0].contains("\"P10100G1\""));
  QVERIFY(!rig.MainForm.Comparing()->Form()->isVisible());
}

// Pn000 and Pn304 are checked in every row and only the filter changes. The summary goes on
// counting both, while the button counts those still visible: 2, then 1, then no number and a
// disabled button. Each write has a read of the same parameter in front of it, so two writes make
// four frames.
void TestCompareWithFile::onlyCheckedRowsTheFilterShowsAreWritten_data() {
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QStringList>("frames");
  QTest::addColumn<QString>("summary");
  QTest::newRow("no filter") << ""
                             << "Write 2 selected to drive"
                             << QStringList{":P000????", ":P0000171", ":P304????", ":P304F448"}
                             << "3 of 4 compared parameters differ between the drive and "
                                "setup.qalt; 2 checked.";
  QTest::newRow("the filter hides Pn000")
      << "304"
      << "Write 1 selected to drive" << QStringList{":P304????", ":P304F448"}
      << "3 of 4 compared parameters differ between the drive and setup.qalt; 2 checked. 1 of "
         "them hidden by the filter, and not written.";
  QTest::newRow("the filter hides both")
      << "pn1"
      << "Write selected to drive" << QStringList{}
      << "3 of 4 compared parameters differ between the drive and setup.qalt; 2 checked. 2 of "
         "them hidden by the filter, and not written.";
}

void TestCompareWithFile::onlyCheckedRowsTheFilterShowsAreWritten() {
  QFETCH(QString, filter);
  QFETCH(QString, button);
  QFETCH(QStringList, frames);
  QFETCH(QString, summary);
  CompareRig compare(kThreeDiffer);
  compare.rig.MainForm.SetWindowLanguage(0);
  // The caption carries no number while nothing is checked, and follows each SetChecked at once,
  // before any filter is typed.
  QCOMPARE(compare.form.btnWriteSelected->text(), QString("Write selected to drive"));
  compare.form.SetChecked(0, true);
  QCOMPARE(compare.form.btnWriteSelected->text(), QString("Write 1 selected to drive"));
  compare.form.SetChecked(304, true);
  QTest::keyClicks(compare.form.filter, filter);
  QCOMPARE(compare.form.btnWriteSelected->text(), button);
  QCOMPARE(compare.form.btnWriteSelected->isEnabled(), !frames.isEmpty());
  QCOMPARE(compare.form.summary->text(), summary);
  compare.rig.drive.ClearReceivedFrames();
  compare.form.btnWriteSelected->click();
  QCOMPARE(FramesOf(compare.rig.drive), frames);
  // Four frames occur only in the row without a filter, the one case in which Pn000 is visible and
  // written. In the other two the drive must keep its 0071, although the row for Pn000 is checked.
  QCOMPARE(compare.rig.drive.ValueText(0), std::string(frames.size() == 4 ? "0171" : "0071"));
  QVERIFY(compare.rig.dialogs.errors.isEmpty());
  // Clearing the filter shows the hidden rows, and the button counts them again.
  compare.form.filter->clear();
  // This part applies to the row in which the filter hid both choices. Nothing was written there,
  // so both rows still differ and are still checked, and the button goes from disabled back to a
  // count of 2.
  if (frames.isEmpty()) {
    QCOMPARE(compare.form.btnWriteSelected->text(), QString("Write 2 selected to drive"));
    QVERIFY(compare.form.btnWriteSelected->isEnabled());
  }
}

void TestCompareWithFile::newConnectionMakesTheComparisonStale_data() {
  QTest::addColumn<bool>("reconnection");
  QTest::newRow("File > Connect...") << false;
  QTest::newRow("the lost connection back") << true;
}

// A comparison describes the drive as it was read over one connection. Any new connection, whether
// chosen by the user or made again after a loss, marks it stale, since the values on the other
// side may no longer be the ones shown.
void TestCompareWithFile::newConnectionMakesTheComparisonStale() {
  QFETCH(bool, reconnection);
  CompareRig compare(kThreeDiffer);
  test::GuiRig& rig = compare.rig;
  compare.form.SetChecked(304, true);
  QVERIFY(compare.form.btnWriteSelected->isEnabled());
  // Taken while the comparison is still current, so that WriteSelected can be called with it
  // later, past the disabled button.
  const ChosenWrites chosen = compare.form.Chosen();
  if (reconnection) {
    // The port is dropped and its name reported absent, so that CheckPortNow finds the connection
    // lost. Only after the name is back can RetryNow succeed, which makes this order necessary.
    rig.port->Disconnect();
    rig.absentPorts.insert(PortNameForComNumber(1));
    rig.MainForm.Connection().CheckPortNow();
    rig.absentPorts.clear();
    rig.MainForm.Connection().RetryNow();
    QCOMPARE(rig.MainForm.Note(), QString("Reconnected"));
  } else {
    rig.MainForm.Action("Connect1")->trigger();
    rig.MainForm.CommForm()->btnDemo->click();
    QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=Demo"));
  }
  QVERIFY(!compare.form.btnWriteSelected->isEnabled());
  QCOMPARE(compare.form.findChild<QLabel*>("Note")->text(),
           QString("The drive was connected again; compare again before writing."));
  // Not even a write asked for without the button goes out.
  rig.drive.ClearReceivedFrames();
  // A click on a disabled button does nothing, so this line tests the button alone. The direct
  // call after it shows that WriteSelected makes its own check of the connection and gives the
  // reason in the status bar.
  compare.form.btnWriteSelected->click();
  rig.MainForm.Comparing()->WriteSelected(chosen);
  QCOMPARE(WriteFramesOf(rig.drive), QStringList{});
  QCOMPARE(rig.drive.ValueText(304), std::string("0064"));
  QVERIFY2(rig.MainForm.StatusBar1()->currentMessage().startsWith(
               "Write selected to drive was not started: the drive was connected again"),
           qPrintable(rig.MainForm.StatusBar1()->currentMessage()));
  QVERIFY(rig.dialogs.errors.isEmpty());

  // Comparing again reads this drive and clears the mark.
  rig.dialogs.filesToOpen << compare.folder.filePath("setup.qalt");
  rig.MainForm.Action("CompareWithFile")->trigger();
  QVERIFY(compare.form.findChild<QLabel*>("Note")->text().isEmpty());
  compare.form.SetChecked(304, true);
  QVERIFY(compare.form.btnWriteSelected->isEnabled());
  rig.drive.ClearReceivedFrames();
  compare.form.btnWriteSelected->click();
  QCOMPARE(WriteFramesOf(rig.drive), QStringList{":P304F448"});
}

// Connect pressed while the monitor polls, then the write: both wait for the poll, the connection
// is made first, and the write chosen from the comparison before it does not run.
void TestCompareWithFile::connectionMadeWhileTheWriteWaitedStopsIt() {
  CompareRig compare(kThreeDiffer);
  test::GuiRig& rig = compare.rig;
  compare.form.SetChecked(304, true);
  rig.MainForm.Action("Online_Monitor")->trigger();
  // Opens the connection window beforehand, so that its Demo button can be pressed from inside the
  // poll.
  rig.MainForm.Action("Connect1")->trigger();
  bool pressed = false;
  // Runs inside the poll, when the drive takes in a frame. The flag limits it to one run, as later
  // frames would otherwise press both buttons again. The write button must still be enabled here,
  // because the new connection is waiting and has not yet made the comparison stale.
  rig.drive.OnFrameReceived([&](const ReceivedFrame&) {
    if (pressed || !rig.MainForm.DriveBusy()) return;
    pressed = true;
    rig.MainForm.CommForm()->btnDemo->click();
    QVERIFY(compare.form.btnWriteSelected->isEnabled());
    compare.form.btnWriteSelected->click();
  });
  rig.drive.ClearReceivedFrames();

  rig.MainForm.Timer1Timer();

  // Without this, the test would pass even if the drive had never been busy and no button had been
  // pressed.
  QVERIFY(pressed);
  QCOMPARE(rig.MainForm.StatusText(), QString("PortOpen=Demo"));
  QCOMPARE(WriteFramesOf(rig.drive), QStringList{});
  QCOMPARE(rig.drive.ValueText(304), std::string("0064"));
  QVERIFY(!compare.form.btnWriteSelected->isEnabled());
  QVERIFY(rig.dialogs.errors.isEmpty());
}

void TestCompareWithFile::valueTheDriveChangedSinceTheComparisonIsNotWritten() {
  CompareRig compare(kThreeDiffer);
  test::GuiRig& rig = compare.rig;
  rig.MainForm.SetWindowLanguage(0);
  for (const std::uint16_t number : {0, 100, 304}) compare.form.SetChecked(number, true);
  // Set at the drive's keypad after the comparison read it: -2000.
  rig.drive.SetValueText(304, "F830");
  rig.drive.ClearReceivedFrames();

  compare.form.btnWriteSelected->click();

  // Every write is preceded by a fresh read of its parameter. Pn000 and Pn100 still hold what the
  // comparison showed and are written; Pn304 answers F830, which is 63536 - 65536 = -2000 and not
  // the 100 shown, so its read is the last frame.
  QCOMPARE(FramesOf(rig.drive),
           (QStringList{":P000????", ":P0000171", ":P100????", ":P10005DC", ":P304????"}));
  QCOMPARE(rig.drive.ValueText(304), std::string("F830"));
  const QString message =
      "Pn304 was not written: the drive now holds -2000, not 100 as the comparison showed. The "
      "writes stopped there: Pn000, Pn100 were written, Pn304 and the ones after it were not.";
  QCOMPARE(rig.dialogs.errors, QStringList{message});
  QCOMPARE(compare.form.findChild<QLabel*>("Note")->text(), message);
  // The comparison shows what the drive holds now.
  QCOMPARE(RowsOf(compare.form), QStringList{"Pn304 | Internal speed 1 | RPM | -2000 | -3000"});
  // Only the writes are journalled: the reads before them are not changes.
  QCOMPARE(rig.MainForm.History().Records().size(), std::size_t{2});
}

// Each row is a series of keys pressed from the table. The first Tab leads to the write button and
// the second past it, which is why Enter writes after one Tab and closes the window after two.
void TestCompareWithFile::keyboardAlone_data() {
  QTest::addColumn<QString>("keys");  // after Space has checked Pn000's row
  QTest::addColumn<bool>("open");     // whether the window is still open
  QTest::addColumn<bool>("written");  // whether Pn000 went to the drive
  QTest::newRow("Enter in the filter goes to the rows") << "filter Enter" << true << false;
  QTest::newRow("Enter on the rows is Close") << "Enter" << false << false;
  QTest::newRow("Escape is Close") << "Escape" << false << false;
  QTest::newRow("Tab to the write button, Enter") << "Tab Enter" << true << true;
  QTest::newRow("Tab to the write button, Space") << "Tab Space" << true << true;
  QTest::newRow("Tab past the write button, Enter") << "Tab Tab Enter" << false << false;
}

// The window worked from the keyboard: the filter first, Enter to the rows, Space checks one, Tab
// to the buttons. Enter writes only on the write button itself, and Escape never writes.
void TestCompareWithFile::keyboardAlone() {
  QFETCH(QString, keys);
  QFETCH(bool, open);
  QFETCH(bool, written);
  CompareRig compare(kThreeDiffer);
  compare.form.activateWindow();
  // QApplication::focusWidget() reports a widget only for the active window, so the focus checks
  // have to wait until the form is active.
  QVERIFY(QTest::qWaitForWindowActive(&compare.form));
  QCOMPARE(QApplication::focusWidget(), compare.form.filter);
  // Leaves one row, Pn000, so that Enter followed by Space can check no other.
  QTest::keyClicks(compare.form.filter, "Pn0");
  QTest::keyClick(compare.form.filter, Qt::Key_Return);
  QVERIFY(compare.form.isVisible());
  QCOMPARE(QApplication::focusWidget(), compare.form.table);
  QTest::keyClick(compare.form.table, Qt::Key_Space);
  QCOMPARE(compare.form.Chosen().size(), std::size_t{1});
  QCOMPARE(compare.form.Chosen().count(0), std::size_t{1});
  compare.rig.drive.ClearReceivedFrames();

  const std::map<QString, Qt::Key> named = {{"Enter", Qt::Key_Return},
                                            {"Escape", Qt::Key_Escape},
                                            {"Tab", Qt::Key_Tab},
                                            {"Space", Qt::Key_Space}};
  // The word filter is no key: it moves the focus back to the filter field. Every key goes to the
  // widget that has the focus at that moment, so a Tab decides where the next key lands.
  for (const QString& key : keys.split(' ')) {
    if (key == "filter") {
      compare.form.filter->setFocus();
      continue;
    }
    QTest::keyClick(QApplication::focusWidget(), named.at(key));
  }

  QCOMPARE(compare.form.isVisible(), open);
  QCOMPARE(WriteFramesOf(compare.rig.drive), written ? QStringList{":P0000171"} : QStringList{});
}

}  // namespace qalt

QTEST_MAIN(qalt::TestCompareWithFile)
#include "tst_compare_with_file.moc"
