// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "gui/history/history_dock.h"
#include "gui/history/write_history.h"
#include "journal/journal_file.h"
#include "storage/app_data.h"
#include "storage/journal_writer.h"
#include "support/file_size_limit.h"
#include "support/files.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"
#include "support/write_records_in_calc.h"

namespace qalt {
namespace {

// Drives the main window against a simulated drive and checks what becomes of the values written
// to it: the restart mark, the records in memory and in the journal on disk, Undo and Redo, the
// history panel and its export, and the backup taken before an upload. A test queues the answers
// for the file dialogs and sets the drive's faults first, then types a value or triggers a menu
// action, and at last compares the frames the drive received with the records, cells and messages.
// Values are hexadecimal in frames and records but decimal in the grid, so 400 typed for Pn104
// travels as 0190.
constexpr int kValueColumn = 3;
// Compared with the whole tooltip, so a new wording in the window has to be repeated here.
const QString kRestartNote = "Takes effect after the drive restarts";

// Reads the mark of a value from the tooltip of its cell. A cell that does not exist gives the
// same empty text as a cell without a mark, so an empty result alone does not prove that the row
// is shown.
QString ValueNote(test::GuiRig& rig, std::uint16_t number) {
  // QTableWidget takes the row first, while rig.Cell() takes the column first.
  const QTableWidgetItem* cell =
      rig.MainForm.grdPnxxxSheet()->item(test::RowOf(number), kValueColumn);
  return cell ? cell->toolTip() : QString();
}

// Reads the journal from disk again at each call, so a test sees what was really stored and not
// what History() holds in memory.
std::vector<WriteRecord> Journal() {
  return JournalFile(JournalPath().toStdString()).ReadAll();
}

// Connects, chooses Parameter > Settings and saves the drive into a file in `dir`; returns its
// path.
QString SaveDrive(test::GuiRig& rig, const QTemporaryDir& dir) {
  rig.ConnectAndShowParameterSettings();
  const QString file = dir.filePath("drive.qalt");
  // The name has to be queued before the trigger, because the save dialog is answered from this
  // list while the action runs.
  rig.dialogs.filesToSave << file;
  rig.MainForm.Action("Save2")->trigger();
  return file;
}

std::vector<std::string> WriteFrames(const test::GuiRig& rig) {
  std::vector<std::string> frames;
  for (const ReceivedFrame& received : rig.drive.ReceivedFrames()) {
    if (!received.frame.ends_with("????\r")) frames.push_back(received.frame);
  }
  return frames;
}

}  // namespace

// Tests that need a window build their own rig, so the exact counts of records, messages and
// errors start from nothing in each of them.
class TestWriteHistory : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test finds the rows of a test by the _data suffix and runs the test once for each row, so
  // the two names must be changed together.
  void restartMarkFollowsAnAcceptedChange_data();
  void restartMarkFollowsAnAcceptedChange();
  void refusedOrUnchangedValueGetsNoRestartMark();
  void journalHasALinePerWrite();
  void journalThatCannotBeWrittenDoesNotStopTheWrite_data();
  void journalThatCannotBeWrittenDoesNotStopTheWrite();
  void undoAndRedoWalkThroughTheEdits();
  void undoOfAnUnknownEarlierValueRefuses();
  void undoLeavesAValueChangedBehindIt_data();
  void undoLeavesAValueChangedBehindIt();
  void refusedUndoIsNotWrittenOverAValueTheDriveTookSince_data();
  void refusedUndoIsNotWrittenOverAValueTheDriveTookSince();
  void historyShowsNewestFirstAndExports();
  void historyIsWorkedFromTheKeyboard();
  void exportedHistoryOpensInASpreadsheetAsWritten();
  void timeCarriesItsOffset_data();
  void timeCarriesItsOffset();
  void backupBeforeOpenIsTakenBeforeAnyWrite();
  void failedBackupWritesNothing_data();
  void failedBackupWritesNothing();
};

void TestWriteHistory::restartMarkFollowsAnAcceptedChange_data() {
  QTest::addColumn<QString>("clearedBy");
  QTest::newRow("Drive restarted") << "menu";
  QTest::newRow("reconnecting after the drive went away") << "reconnect";
}

void TestWriteHistory::restartMarkFollowsAnAcceptedChange() {
  QFETCH(QString, clearedBy);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QPushButton* count = rig.MainForm.RestartCount();
  QVERIFY(!count->isVisible());

  // One parameter of each kind: the pair shows that the mark follows the parameter's own rule and
  // not the mere fact of a write.
  QVERIFY(test::EnterValue(rig, 1, "5"));   // Pn001: S,P,T(Restart)
  QVERIFY(test::EnterValue(rig, 2, "20"));  // Pn002: M(Immediately)

  QCOMPARE(ValueNote(rig, 1), kRestartNote);
  QCOMPARE(ValueNote(rig, 2), QString());
  QVERIFY(count->isVisible());
  QCOMPARE(count->text(), QString("1 change takes effect after a restart"));
  // A click on the count opens one message that lists the waiting parameters.
  count->click();
  QCOMPARE(rig.dialogs.messages.size(), 1);
  QVERIFY(rig.dialogs.messages.front().contains("Pn001"));
  QVERIFY(!rig.dialogs.messages.front().contains("Pn002"));

  if (clearedBy == "menu") {
    rig.MainForm.Action("DriveRestarted1")->trigger();
  } else {
    // The lost port is noticed by CheckPortNow() and opened again by RetryNow(). Calling both here
    // spares the test from waiting for timers, and the order matters: there is nothing to retry
    // before the loss is known.
    rig.port->Disconnect();
    rig.MainForm.Connection().CheckPortNow();
    rig.MainForm.Connection().RetryNow();
    QVERIFY(rig.MainForm.Connection().IsOpen());
  }

  QCOMPARE(ValueNote(rig, 1), QString());
  QVERIFY(!count->isVisible());
}

void TestWriteHistory::refusedOrUnchangedValueGetsNoRestartMark() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // The refused value stays in the cell with a note of its own, which must not be mistaken for the
  // restart mark.
  rig.drive.Faults().refuseWrites = {1};
  QVERIFY(test::EnterValue(rig, 1, "5"));
  QCOMPARE(ValueNote(rig, 1), QString("Not yet accepted by the drive"));
  rig.drive.Faults().refuseWrites = {};
  rig.MainForm.Action("Setup_Parameters")
      ->trigger();  // the refused entry is dropped; Pn001 reads 0

  // Pn001 already holds 0, so this entry changes nothing and no restart is due, although the
  // parameter is of the kind that needs one.
  QVERIFY(test::EnterValue(rig, 1, "0"));

  QCOMPARE(ValueNote(rig, 1), QString());
  QVERIFY(rig.MainForm.History().AwaitingRestart().empty());
}

void TestWriteHistory::journalHasALinePerWrite() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 104);
  rig.drive.Faults().refuseWrites = {105};
  QVERIFY(test::EnterValue(rig, 104, "400"));
  QVERIFY(test::EnterValue(rig, 105, "5000"));
  // Lifted before the upload, so that the refused edit is the one failure in the journal and each
  // uploaded value is accepted.
  rig.drive.Faults().refuseWrites = {};
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("drive.qalt");
  rig.dialogs.filesToOpen << dir.filePath("drive.qalt");
  rig.MainForm.Action("Save2")->trigger();
  // Taken after both edits and the save, so the difference below counts the writes of the upload
  // alone.
  const std::size_t writesBefore = rig.drive.WriteRequests();
  rig.MainForm.Action("Open2")->trigger();
  QVERIFY(rig.dialogs.messages.contains("Please restart the driver"));

  const std::vector<WriteRecord> journal = Journal();
  const std::size_t uploaded = rig.drive.WriteRequests() - writesBefore;
  // The refused edit has its record too: two edits, then one record for each write request of the
  // upload.
  QCOMPARE(journal.size(), 2 + uploaded);
  const WriteRecord& edit = journal[0];
  // Local time to the millisecond with a numeric offset at the end; a bare time or a trailing Z
  // would not match.
  QVERIFY2(QString::fromStdString(edit.time).contains(
               QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$)")),
           edit.time.c_str());
  QCOMPARE(edit.port, std::string("COM1"));
  QCOMPARE(edit.model, std::string("0071"));
  QCOMPARE(edit.parameter, std::uint16_t{104});
  QCOMPARE(edit.before, std::string("00C8"));
  QCOMPARE(edit.after, std::string("0190"));
  QCOMPARE(edit.shown, std::string("400"));
  QVERIFY(edit.accepted);
  QCOMPARE(edit.cause, std::string("edit"));
  const WriteRecord& refused = journal[1];
  QCOMPARE(refused.parameter, std::uint16_t{105});
  // 0FA0 is 4000, the value the drive kept, while the shown text is the 5000 that was typed and
  // refused.
  QCOMPARE(refused.before, std::string("0FA0"));
  QCOMPARE(refused.shown, std::string("5000"));
  QVERIFY(!refused.accepted);
  for (std::size_t i = 2; i < journal.size(); ++i) {
    QCOMPARE(journal[i].cause, std::string("upload"));
    QVERIFY(journal[i].accepted);
  }
  // The upload begins at Pn000, so its first record comes right after the two edits.
  QCOMPARE(journal[2].parameter, std::uint16_t{0});
  // Pn104 was last written as 400 and is uploaded as the file holds it: 400 again.
  const auto pn104 = std::find_if(journal.begin() + 2, journal.end(),
                                  [](const WriteRecord& r) { return r.parameter == 104; });
  QCOMPARE(pn104->before, std::string("0190"));
  QCOMPARE(rig.MainForm.History().Records().size(), journal.size());
}

void TestWriteHistory::journalThatCannotBeWrittenDoesNotStopTheWrite_data() {
  QTest::addColumn<bool>("diskFull");
  QTest::newRow("data folder's place taken by a file") << false;
  QTest::newRow("disk full, the first record cut short") << true;
}

// Each write goes to the drive once, the user hears of the journal once, and a journal that
// filled up takes the records after it whole once there is room again.
void TestWriteHistory::journalThatCannotBeWrittenDoesNotStopTheWrite() {
  QFETCH(bool, diskFull);
  if (diskFull && !test::FileSizeLimit::kAvailable) QSKIP("no file size limit here");
  test::GuiRig rig;
  // An ordinary file under the folder's name keeps the data folder from being created, so the
  // journal cannot be opened at all.
  if (!diskFull) test::WriteBytes(rig.preferences.Path() + "/data", "not a folder");
  rig.ConnectAndShowParameterSettings();

  {
    // Held in an optional so that one block serves both rows; leaving the block ends the limit
    // before the checks and the third write.
    std::optional<test::FileSizeLimit> full;
    if (diskFull) full.emplace(100);
    QVERIFY(test::EnterValue(rig, 2, "20"));
    QVERIFY(test::EnterValue(rig, 3, "390"));
  }

  QCOMPARE(WriteFrames(rig), (std::vector<std::string>{":P0020014\r", ":P0030186\r"}));
  QCOMPARE(rig.dialogs.errors.size(), 1);
  QVERIFY2(rig.dialogs.errors.front().contains("journal"), qPrintable(rig.dialogs.errors.front()));
  // The history in memory keeps both writes even though the journal took neither whole.
  QCOMPARE(rig.MainForm.History().Records().size(), std::size_t{2});

  QVERIFY(test::EnterValue(rig, 2, "30"));
  // Still the one error from before. In the row with the blocked folder the journal fails here
  // again, and the user is not told twice.
  QCOMPARE(rig.dialogs.errors.size(), 1);
  if (diskFull) {
    const std::vector<WriteRecord> journal = Journal();
    // The record cut short does not count as a record and the second write was lost, so only the
    // third is read back: 001E is 30.
    QCOMPARE(journal.size(), std::size_t{1});
    QCOMPARE(journal.front().after, std::string("001E"));
  }
}

void TestWriteHistory::undoAndRedoWalkThroughTheEdits() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 104);
  QVERIFY(test::EnterValue(rig, 104, "400"));
  QVERIFY(test::EnterValue(rig, 105, "5000"));
  // Drops the frames of the two edits, leaving only what Undo and Redo send.
  rig.drive.ClearReceivedFrames();

  rig.MainForm.Action("Undo1")->trigger();
  rig.MainForm.Action("Undo1")->trigger();
  QCOMPARE(rig.Cell(kValueColumn, test::RowOf(104)), QString("200"));
  rig.MainForm.Action("Redo1")->trigger();

  // Undo goes from the newest edit back: Pn105 returns to 0FA0 (4000), then Pn104 to 00C8 (200).
  // Redo starts with the edit undone last, so Pn104 gets 0190 (400) again and Pn105 is the next in
  // line.
  QCOMPARE(WriteFrames(rig),
           (std::vector<std::string>{":P1050FA0\r", ":P10400C8\r", ":P1040190\r"}));
  QCOMPARE(rig.Cell(kValueColumn, test::RowOf(104)), QString("400"));
  QCOMPARE(rig.Cell(kValueColumn, test::RowOf(105)), QString("4000"));
  const std::vector<WriteRecord> journal = Journal();
  // Undo and Redo add records of their own and do not remove the ones they reverse: two edits, two
  // undos and one redo.
  QCOMPARE(journal.size(), std::size_t{5});
  QCOMPARE(journal[2].cause, std::string("undo"));
  // An undo is recorded in its own direction, from 1388 (5000) to 0FA0 (4000), the reverse of the
  // edit's record.
  QCOMPARE(journal[2].before, std::string("1388"));
  QCOMPARE(journal[2].after, std::string("0FA0"));
  QCOMPARE(journal[3].cause, std::string("undo"));
  QCOMPARE(journal[4].cause, std::string("redo"));
  QVERIFY(rig.MainForm.History().NextRedo()->parameter == 105);

  // A new edit ends what Redo could make again.
  QVERIFY(test::EnterValue(rig, 106, "5"));
  QVERIFY(!rig.MainForm.History().NextRedo());
  QVERIFY(rig.dialogs.errors.isEmpty() && rig.dialogs.messages.isEmpty());
}

void TestWriteHistory::undoOfAnUnknownEarlierValueRefuses() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Leaves the earlier value unset and goes straight into the history, so there is an accepted
  // edit to undo but nothing known to write back.
  WriteRecord blind;
  blind.parameter = 104;
  blind.after = "0190";
  blind.accepted = true;
  blind.cause = kCauseEdit;
  rig.MainForm.History().Add(blind);
  rig.drive.ClearReceivedFrames();

  rig.MainForm.Action("Undo1")->trigger();

  QVERIFY(WriteFrames(rig).empty());
  QCOMPARE(rig.dialogs.messages,
           QStringList{"Pn104 cannot be undone: its earlier value is not known."});
}

void TestWriteHistory::undoLeavesAValueChangedBehindIt_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("message");
  QTest::newRow("English") << "English"
                           << "Pn104 was not written: the drive now holds 600, not 400 as after "
                              "the change.";
  QTest::newRow("Chinese") << "Chinese"
                           << "Pn104 未寫入：驅動器目前的數值是 600，而不是變更後的 400。";
}

// Someone changed the value at the drive's keypad since the edit: Undo writes nothing over it
// and says so in the window's language.
void TestWriteHistory::undoLeavesAValueChangedBehindIt() {
  QFETCH(QString, language);
  QFETCH(QString, message);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // The column holds the name of the menu action, hence plain Latin text. The temporary byte array
  // lives until the end of the statement, long enough for the lookup.
  rig.MainForm.Action(language.toLatin1().constData())->trigger();
  test::ShowSheetOf(rig, 104);
  QVERIFY(test::EnterValue(rig, 104, "400"));
  // Changes the simulated drive without any frame from the program, which still believes in 400.
  // Undo can only notice 0258 (600) by asking the drive before it writes.
  rig.drive.SetValueText(104, "0258");
  rig.drive.ClearReceivedFrames();

  rig.MainForm.Action("Undo1")->trigger();

  QVERIFY(WriteFrames(rig).empty());
  QCOMPARE(rig.dialogs.messages, QStringList{message});
}

void TestWriteHistory::refusedUndoIsNotWrittenOverAValueTheDriveTookSince_data() {
  QTest::addColumn<QString>("step");
  QTest::newRow("undo") << "Undo1";
  QTest::newRow("redo") << "Redo1";
}

// A refused Undo or Redo is kept as an entry the drive has not accepted. The next Enter on its
// sheet writes it again only while the drive still holds the value the user saw then: a value
// the drive took since (from its keypad) is not overwritten.
void TestWriteHistory::refusedUndoIsNotWrittenOverAValueTheDriveTookSince() {
  QFETCH(QString, step);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 104);
  QVERIFY(test::EnterValue(rig, 104, "400"));
  // Redo needs something undone first. The value seen below is therefore 0190 in the undo row and
  // 00C8 in the redo row.
  if (step == "Redo1") rig.MainForm.Action("Undo1")->trigger();
  const std::string seen = rig.drive.ValueText(104);
  rig.drive.Faults().refuseWrites = {104};
  rig.MainForm.Action(step.toLatin1().constData())->trigger();
  // The refused step leaves its value pending while the drive keeps the one it had; this is the
  // state the rest of the test depends on.
  QCOMPARE(rig.context.Values.PendingWriteMark(104), std::uint8_t{1});
  QCOMPARE(rig.drive.ValueText(104), seen);
  rig.drive.Faults().refuseWrites = {};
  rig.drive.SetValueText(104, "0258");  // 600, at the keypad
  rig.drive.ClearReceivedFrames();
  // Cleared so that the count below covers only what the next entry reports.
  rig.dialogs.messages.clear();

  // Entering another parameter of the same sheet is what brings the pending Pn104 up again.
  QVERIFY(test::EnterValue(rig, 105, "5000"));

  QCOMPARE(WriteFrames(rig), (std::vector<std::string>{":P1051388\r"}));
  QCOMPARE(rig.drive.ValueText(104), std::string("0258"));
  // The pending entry is given up and not kept for a later try: its mark is gone and the cell
  // shows the drive's 600.
  QCOMPARE(rig.context.Values.PendingWriteMark(104), std::uint8_t{0});
  QCOMPARE(rig.Cell(3, test::RowOf(104)), QString("600"));
  QCOMPARE(rig.dialogs.messages.size(), 1);
  QVERIFY2(rig.dialogs.messages.front().startsWith("Not written: Pn104."),
           qPrintable(rig.dialogs.messages.front()));
}

void TestWriteHistory::historyShowsNewestFirstAndExports() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 104);
  QVERIFY(test::EnterValue(rig, 104, "400"));
  QVERIFY(test::EnterValue(rig, 105, "5000"));
  HistoryDock& dock = *rig.MainForm.HistoryPanel();

  rig.MainForm.Action("History1")->trigger();

  QVERIFY(dock.isVisible());
  QTableWidget& table = *dock.Table();
  QCOMPARE(table.rowCount(), 2);
  QCOMPARE(table.item(0, HistoryDock::kParameter)->text(), QString("Pn105"));
  QCOMPARE(table.item(0, HistoryDock::kBefore)->text(), QString("4000"));
  QCOMPARE(table.item(0, HistoryDock::kAfter)->text(), QString("5000"));
  QCOMPARE(table.item(0, HistoryDock::kUnit)->text(), QString("0.01/s"));
  QCOMPARE(table.item(1, HistoryDock::kParameter)->text(), QString("Pn104"));
  QCOMPARE(table.item(1, HistoryDock::kName)->text(), QString("TI2"));

  QTemporaryDir dir;
  // Given without an extension; the export adds .csv, as the file read below shows.
  rig.dialogs.filesToSave << dir.filePath("history");
  dock.ExportButton()->click();
  const QList<QByteArray> lines =
      test::ReadBytes(dir.filePath("history.csv")).trimmed().split('\n');
  // The header and two records. Trimming first removes the last line end, which would otherwise
  // add an empty line to the split.
  QCOMPARE(lines.size(), 3);
  QCOMPARE(
      lines[0],
      QByteArray("time,port,model,version,parameter,before,after,shown,accepted,cause,backup"));
  // The file runs from oldest to newest, the reverse of the panel. Undoing the CSV quotes gives
  // ="00C8", a formula whose result is text, so a spreadsheet keeps the leading zeros. The last
  // field is empty because no backup belongs to an edit.
  QVERIFY(lines[1].endsWith(R"(,Pn104,"=""00C8""","=""0190""","=""400""",yes,edit,)"));
  QVERIFY(lines[2].endsWith(R"(,Pn105,"=""0FA0""","=""1388""","=""5000""",yes,edit,)"));
}

// From the rows Tab reaches Export, and Space there exports, as a click does.
void TestWriteHistory::historyIsWorkedFromTheKeyboard() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 104);
  QVERIFY(test::EnterValue(rig, 104, "400"));
  rig.MainForm.Action("History1")->trigger();
  rig.MainForm.activateWindow();
  // QApplication::focusWidget() is null while no window of the program is active, so the focus can
  // be checked only after this wait.
  QVERIFY(QTest::qWaitForWindowActive(&rig.MainForm));
  HistoryDock& dock = *rig.MainForm.HistoryPanel();
  dock.Table()->setFocus(Qt::TabFocusReason);

  QTest::keyClick(dock.Table(), Qt::Key_Tab);

  QCOMPARE(QApplication::focusWidget(), dock.ExportButton());
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("history");
  QTest::keyClick(dock.ExportButton(), Qt::Key_Space);
  QCOMPARE(test::ReadBytes(dir.filePath("history.csv")).trimmed().split('\n').size(), 2);
}

// The exported file opened in a spreadsheet program shows each value text as the journal holds
// it: 0190, 00E5 and 1-7-1, not 190, 0 or a date.
void TestWriteHistory::exportedHistoryOpensInASpreadsheetAsWritten() {
  if (test::CalcProgram().isEmpty()) QSKIP("LibreOffice (soffice) is not installed");
  test::GuiRig rig;
  const std::vector<WriteRecord> records = test::RecordsWithAwkwardTexts();
  // Records are added directly, with no drive connected, since only the texts in the export matter
  // here.
  for (const WriteRecord& record : records) rig.MainForm.History().Add(record);
  QTemporaryDir dir;
  rig.dialogs.filesToSave << dir.filePath("history.csv");

  rig.MainForm.HistoryPanel()->ExportButton()->click();

  test::CheckWriteRecordsInCalc(test::OpenInCalc(dir.filePath("history.csv")), records);
}

// UTC must come out as +00:00, the same form as the other offsets. The western row checks sign and
// minutes together: -(3 * 3600 + 1800) is -12600 seconds, which is -03:30.
void TestWriteHistory::timeCarriesItsOffset_data() {
  QTest::addColumn<int>("offsetSeconds");
  QTest::addColumn<QString>("text");
  QTest::newRow("UTC") << 0 << "2026-12-15T10:04:05.123+00:00";
  QTest::newRow("east") << 8 * 3600 << "2026-12-15T10:04:05.123+08:00";
  QTest::newRow("west, half hours") << -(3 * 3600 + 1800) << "2026-12-15T10:04:05.123-03:30";
}

void TestWriteHistory::timeCarriesItsOffset() {
  QFETCH(int, offsetSeconds);
  QFETCH(QString, text);
  const QDateTime time(QDate(2026, 12, 15), QTime(10, 4, 5, 123), Qt::OffsetFromUTC, offsetSeconds);
  QCOMPARE(IsoTimeWithOffset(time), text);
}

// With the option on, Open reads the drive whole and keeps its values in the data folder before
// it writes anything; the journal names that file on every write of the upload, and the option
// is remembered.
void TestWriteHistory::backupBeforeOpenIsTakenBeforeAnyWrite() {
  test::GuiRig rig;
  QTemporaryDir dir;
  const QString file = SaveDrive(rig, dir);
  test::ShowSheetOf(rig, 104);
  QVERIFY(test::EnterValue(rig, 104, "400"));  // the drive now differs from the file
  rig.MainForm.Action("BackupBeforeOpen1")->setChecked(true);
  rig.drive.ClearReceivedFrames();
  rig.dialogs.filesToOpen << file;

  rig.MainForm.Action("Open2")->trigger();

  QVERIFY(rig.dialogs.messages.contains("Please restart the driver"));
  const auto& frames = rig.drive.ReceivedFrames();
  const auto firstWrite = std::find_if(frames.begin(), frames.end(), [](const ReceivedFrame& r) {
    return !r.frame.ends_with("????\r");
  });
  // The index of the first write equals the number of reads before it, since the frames were
  // cleared just ahead of Open.
  QVERIFY(firstWrite - frames.begin() >= 300);  // every parameter read first
  const std::vector<WriteRecord> journal = Journal();
  const std::string backup = journal.back().backup;
  QVERIFY(!backup.empty());
  QCOMPARE(journal.back().cause, std::string("upload"));
  QVERIFY(QString::fromStdString(backup).startsWith(DataFolder() + "/backups/"));
  const QByteArray kept = test::ReadBytes(QString::fromStdString(backup));
  // The backup holds the drive's 0190 and the opened file does not, which shows that the backup
  // was read from the drive and not copied from the file.
  QVERIFY(kept.contains("P1040190"));
  QVERIFY(!test::ReadBytes(file).contains("P1040190"));

  // A second window on the same preferences folder stands for the next start of the program.
  test::GuiRig nextRun(rig.preferences.Path());
  QVERIFY(nextRun.MainForm.Action("BackupBeforeOpen1")->isChecked());
}

void TestWriteHistory::failedBackupWritesNothing_data() {
  QTest::addColumn<bool>("diskFull");
  QTest::addColumn<QString>("errorContains");
  QTest::newRow("drive falls silent during the backup") << false << "Drive not responding";
  QTest::newRow("disk full during the backup") << true << "Cannot write";
}

// No backup, no upload: the drive keeps its values, no half backup is left, and one box says why.
void TestWriteHistory::failedBackupWritesNothing() {
  QFETCH(bool, diskFull);
  QFETCH(QString, errorContains);
  if (diskFull && !test::FileSizeLimit::kAvailable) QSKIP("no file size limit here");
  test::GuiRig rig;
  QTemporaryDir dir;
  const QString file = SaveDrive(rig, dir);
  rig.MainForm.Action("BackupBeforeOpen1")->setChecked(true);
  // The limit is a running total of read requests, so 20 is added to those already made by
  // connecting and saving. The drive then falls silent partway through the backup, which takes 300
  // reads or more.
  if (!diskFull) rig.drive.Faults().silentAfter = static_cast<int>(rig.drive.ReadRequests()) + 20;
  rig.drive.ClearReceivedFrames();
  rig.dialogs.filesToOpen << file;

  {
    // Put in place only around Open, so that saving the drive and the setup are not affected. A
    // whole backup needs far more than 1000 bytes: 300 values of eight characters, such as
    // P1040190, already make 2400.
    std::optional<test::FileSizeLimit> full;
    if (diskFull) full.emplace(1000);
    rig.MainForm.Action("Open2")->trigger();
  }

  QCOMPARE(rig.dialogs.errors.size(), 1);
  QVERIFY2(rig.dialogs.errors.first().contains(errorContains),
           qPrintable(rig.dialogs.errors.first()));
  QVERIFY(WriteFrames(rig).empty());
  // The folder may have been created before the failure, so an empty one passes as well as none.
  QVERIFY(!QDir(DataFolder() + "/backups").exists() || QDir(DataFolder() + "/backups").isEmpty());
}

}  // namespace qalt

// Supplies main(), which creates the application and runs the slots. The .moc file is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(qalt::TestWriteHistory)
#include "tst_write_history.moc"
