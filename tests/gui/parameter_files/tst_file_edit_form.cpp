// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "catalogue/drive_model.h"
#include "gui/parameter_files/compare_form.h"
#include "gui/parameter_files/file_edit_form.h"
#include "gui/widgets/string_grid.h"
#include "gui/widgets/tab_control.h"
#include "support/files.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"
#include "values/value_text.h"

namespace qalt {
namespace {

using Unsaved = UserDialogs::UnsavedChanges;
using OnDisk = UserDialogs::ChangedOnDisk;

// The program with a copy of a file Save wrote open in File > Edit File..., no drive connected.
struct OpenFileRig {
  // Member order matters here: path is built from folder, so folder has to be declared before it.
  // The constructor body runs after every member initializer, model included, so the file is
  // written with path and saved already set.
  test::GuiRig rig;
  QTemporaryDir folder;
  QString path = folder.filePath("desk.qalt");
  // The bytes the tests hold against the disk. A Save in the window doesn't update this copy, so
  // it stands for the file as it was opened, and SavedWith builds its expectations from it.
  QByteArray saved = test::Fixture("drive_0071.qalt");

  // The file has to exist and its path has to be queued in filesToOpen before the trigger, because
  // trigger() runs the action at once and the choice of file is answered during that call.
  OpenFileRig() {
    test::WriteBytes(path, saved);
    rig.dialogs.filesToOpen << path;
    rig.MainForm.Action("EditFile1")->trigger();
  }

  TFileEditForm& Form() { return *rig.MainForm.FileEditForm(); }
  StringGrid& Grid() { return *Form().SheetGrid(); }

  // The model the file's Pn000 names, whose sheets the window shows.
  std::uint16_t model = 3;

  // Opens the file anew with these bytes, for a model that shows these sheets.
  void Reopen(const QByteArray& content, std::uint16_t shownModel) {
    // Both saved and model are replaced along with the file. Otherwise SavedWith would still start
    // from the old bytes, and ShowSheetOf would count tabs in the old model's list.
    saved = content;
    model = shownModel;
    test::WriteBytes(path, saved);
    rig.dialogs.filesToOpen << path;
    rig.MainForm.Action("EditFile1")->trigger();
  }

  // A parameter's sheet is its number divided by 100, so Pn304 is on sheet 3. The tab index is
  // that sheet's position in the list for the model, which need not equal the sheet number. The
  // sheet has to be in the list: otherwise the index lies one past its end and names none of the
  // listed sheets.
  void ShowSheetOf(std::uint16_t number) {
    const std::vector<int> sheets = SheetsOfModel(model);
    const auto tab = std::find(sheets.begin(), sheets.end(), number / 100) - sheets.begin();
    Form().Tabs()->Tabs()->setCurrentIndex(static_cast<int>(tab));
  }

  // Types `keys` over the parameter's Value cell and confirms with Enter, as a user does.
  bool Enter(std::uint16_t number, const QString& keys) {
    // The sheet comes first, since RowOf gives a row that means this parameter only while its own
    // sheet fills the grid. True means that an editor opened and received the keys, not that the
    // value was accepted; the refusal tests depend on this and check the outcome themselves.
    ShowSheetOf(number);
    Grid().setCurrentCell(test::RowOf(number), 3);
    QTest::keyClick(&Grid(), Qt::Key_Return);
    // Return on the grid should open an editor in the current cell. A null result means that none
    // did, and the caller's QVERIFY then stops the test instead of typing into nothing.
    auto* editor = qobject_cast<QLineEdit*>(Grid().indexWidget(Grid().currentIndex()));
    if (!editor) return false;
    // Selecting the old text makes the first key replace it. Without this, the keys would be mixed
    // with the value already in the cell.
    editor->selectAll();
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    return true;
  }

  // Reads the sheet now shown, so call ShowSheetOf or Enter for the same parameter first. Cell and
  // HasCellNote take the column before the row, while item() further down takes the row before the
  // column.
  QString ValueCell(std::uint16_t number) { return Grid().Cell(3, test::RowOf(number)); }

  // The file Save wrote, with `record` in place of the parameter's record.
  QByteArray SavedWith(const QByteArray& record) const {
    // A record is P, three digits of number and four hex digits of value, so its first four
    // characters pick out the line to replace. Splitting at the line feed leaves the carriage
    // return on every other line, which is why the new record gets one too: P1000190 becomes
    // P10007D0 and all other bytes stay equal. If no line matches, the result equals saved.
    QList<QByteArray> lines = saved.split('\n');
    for (QByteArray& line : lines) {
      if (line.startsWith(record.left(4))) line = record + "\r";
    }
    return lines.join('\n');
  }
};

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Every row builds its own rig and temporary folder, so no entry, queued
// answer or file carries over. As the class is declared in a .cpp file, its moc output has to be
// included at the end.
class TestFileEditForm : public QObject {
  Q_OBJECT

 private slots:
  void entryIsKeptInTheFileAndSavedWithNoFrameSent_data();
  void entryIsKeptInTheFileAndSavedWithNoFrameSent();
  void entryOutsideTheRuleIsRefusedAsOnADrive_data();
  void entryOutsideTheRuleIsRefusedAsOnADrive();
  void closingWithChangesAsks_data();
  void closingWithChangesAsks();
  void reopeningTheFileAfterSavingShowsWhatWasSaved();
  void fileChangedOnDiskIsNotWrittenOverUnasked_data();
  void fileChangedOnDiskIsNotWrittenOverUnasked();
  void activationAsksOncePerChangeOnDisk();
  void lowerPn904ListsAndMarksTheValuesOutsideItsLimits();
  void exitCancelledKeepsTheMonitorRunning();
  void connectDialogOpensAFileWithoutADrive();
  void driveConnectedLaterKeepsItsOwnValues();
  void compareFilesShowsBothNamesAndNothingToWrite();
};

void TestFileEditForm::entryIsKeptInTheFileAndSavedWithNoFrameSent_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QByteArray>("record");
  // 2000 is 07D0 in hex.
  QTest::newRow("number") << 100 << "2000" << QByteArray("P10007D0");
  // Negative values are stored as 16-bit two's complement: 65536 - 9999 = 55537, which is D8F1.
  QTest::newRow("signed") << 213 << "-9999" << QByteArray("P213D8F1");
  // The fields of a digit group are stored as hex digits, not as one decimal number: 12 becomes C
  // and 1 stays 1, giving 00C1.
  QTest::newRow("digit group") << 525 << "12-1" << QByteArray("P52500C1");
  // The file's Pn904 is 3000: Pn304 takes -3000.
  QTest::newRow("speed from the file") << 304 << "-3000" << QByteArray("P304F448");
}

void TestFileEditForm::entryIsKeptInTheFileAndSavedWithNoFrameSent() {
  QFETCH(int, number);
  QFETCH(QString, keys);
  QFETCH(QByteArray, record);
  OpenFileRig open;
  QVERIFY(open.Form().isVisible());
  QVERIFY(!open.Form().isWindowModified());
  // The [*] is Qt's placeholder for the modified marker. windowTitle() returns it unexpanded, so
  // it is part of the expected text whether or not there are changes.
  QVERIFY(open.Form().windowTitle().startsWith("desk.qalt[*]"));

  QVERIFY(open.Enter(static_cast<std::uint16_t>(number), keys));
  QVERIFY(open.Form().isWindowModified());
  QVERIFY(open.Grid().HasCellNote(3, test::RowOf(static_cast<std::uint16_t>(number))));
  // An entry changes the window alone; the disk keeps the old bytes until Save.
  QCOMPARE(test::ReadBytes(open.path), open.saved);

  open.Form().Action("SaveFile")->trigger();
  // The whole file is compared, so this also fails if Save alters any record other than the one
  // entered.
  QCOMPARE(test::ReadBytes(open.path), open.SavedWith(record));
  QVERIFY(!open.Form().isWindowModified());
  QVERIFY(!open.Grid().HasCellNote(3, test::RowOf(static_cast<std::uint16_t>(number))));
  QVERIFY(open.rig.openedPorts.empty());
  QVERIFY(open.rig.drive.ReceivedFrames().empty());
  QVERIFY(open.rig.dialogs.errors.isEmpty());
}

// The shownAgain column is the value the cell has to return to after the refusal. Pn708 expects
// its message in Chinese and the other rows in English, and the text has to match exactly.
void TestFileEditForm::entryOutsideTheRuleIsRefusedAsOnADrive_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shownAgain");
  QTest::newRow("Pn001") << 1 << "31"
                         << "Out of range"
                         << "0";
  QTest::newRow("Pn304 past the file's speed") << 304 << "3001"
                                               << "Out of range"
                                               << "100";
  QTest::newRow("Pn708 past the file's speed, from Pn313")
      << 708 << "3001" << QString::fromUtf8("不在允許範圍內") << "100";
  // One bad field refuses the whole group: the first and third fields typed here are dropped as
  // well, and the cell goes back to 0-7-1.
  QTest::newRow("Pn000 second field") << 0 << "1-8-0"
                                      << "Out of range"
                                      << "0-7-1";
}

void TestFileEditForm::entryOutsideTheRuleIsRefusedAsOnADrive() {
  QFETCH(int, number);
  QFETCH(QString, keys);
  QFETCH(QString, message);
  QFETCH(QString, shownAgain);
  OpenFileRig open;
  QVERIFY(open.Enter(static_cast<std::uint16_t>(number), keys));
  // Comparing the complete list also proves that the refusal is said once, with no second message.
  QCOMPARE(open.rig.dialogs.messages, QStringList{message});
  QCOMPARE(open.ValueCell(static_cast<std::uint16_t>(number)), shownAgain);
  QVERIFY(!open.Form().isWindowModified());
}

void TestFileEditForm::closingWithChangesAsks_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("written");
  // The answers travel through the table as int, so the enum needs no metatype declaration; the
  // test casts them back.
  QTest::newRow("save") << int(Unsaved::Save) << true << true;
  QTest::newRow("discard") << int(Unsaved::Discard) << true << false;
  QTest::newRow("cancel") << int(Unsaved::Cancel) << false << false;
}

void TestFileEditForm::closingWithChangesAsks() {
  QFETCH(int, answer);
  QFETCH(bool, closed);
  QFETCH(bool, written);
  OpenFileRig open;
  QVERIFY(open.Enter(100, "2000"));
  open.rig.dialogs.unsavedAnswers << Unsaved(answer);
  open.Form().Action("CloseFile")->trigger();
  QCOMPARE(open.rig.dialogs.asked.size(), 1);
  QCOMPARE(open.Form().isVisible(), !closed);
  QCOMPARE(test::ReadBytes(open.path), written ? open.SavedWith("P10007D0") : open.saved);
  // Closed, the file is given up: the main window's Exit asks nothing more.
  open.rig.dialogs.unsavedAnswers << Unsaved::Cancel;
  // The Cancel queued above acts as a trap. If the file still held changes, this close would ask,
  // receive Cancel and leave the main window open. That is what the cancel row expects and what
  // the save and discard rows must not show.
  open.rig.MainForm.close();
  QCOMPARE(open.rig.MainForm.IsClosed(), closed);
}

// The same file chosen again with Edit File..., its changes saved on the question: the window
// shows the file as now saved, and a later Save keeps the change.
void TestFileEditForm::reopeningTheFileAfterSavingShowsWhatWasSaved() {
  OpenFileRig open;
  QVERIFY(open.Enter(100, "2000"));
  // The Save answer is for the question that opening the file again raises while Pn100 is unsaved.
  // The file has to be read after that save, or the window would show 400 again.
  open.rig.dialogs.unsavedAnswers << Unsaved::Save;
  open.rig.dialogs.filesToOpen << open.path;
  open.rig.MainForm.Action("EditFile1")->trigger();
  QCOMPARE(open.rig.dialogs.asked.size(), 1);
  QCOMPARE(test::ReadBytes(open.path), open.SavedWith("P10007D0"));
  QVERIFY(!open.Form().isWindowModified());
  open.ShowSheetOf(100);
  QCOMPARE(open.ValueCell(100), QString("2000"));

  QVERIFY(open.Enter(213, "-9999"));
  open.Form().Action("SaveFile")->trigger();
  // SavedWith puts one record into the bytes first opened, so it can't describe a file with two
  // changes; both records are looked for instead.
  const QByteArray bothSaved = test::ReadBytes(open.path);
  QVERIFY(bothSaved.contains("P10007D0"));
  QVERIFY(bothSaved.contains("P213D8F1"));
}

namespace {
// What makes the window look at the file on disk: its own Save, being activated, or closing with
// the changes to be saved.
enum class Noticed { BySave, ByActivation, ByClosing };
enum class OnDiskNow { Unchanged, Changed, Removed };

// Sends the activation straight to the window, so the test doesn't depend on a window manager
// giving it focus. sendEvent returns after delivery, which lets the event live on the stack;
// processEvents then runs whatever the handler queued.
void Activate(QWidget& window) {
  QEvent activate(QEvent::WindowActivate);
  QCoreApplication::sendEvent(&window, &activate);
  QCoreApplication::processEvents();
}
}  // namespace

void TestFileEditForm::fileChangedOnDiskIsNotWrittenOverUnasked_data() {
  QTest::addColumn<int>("onDiskNow");
  QTest::addColumn<int>("noticed");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<QString>("endsOnDisk");  // "theirs", "ours", "none"
  QTest::addColumn<bool>("modifiedAfter");
  const int changed = int(OnDiskNow::Changed);
  const int bySave = int(Noticed::BySave);
  const int byActivation = int(Noticed::ByActivation);
  // No question is expected here, so the Cancel should go unused. Were the window to ask after
  // all, the count of questions would fail the row.
  QTest::newRow("Save, unchanged on disk")
      << int(OnDiskNow::Unchanged) << bySave << int(OnDisk::Cancel) << false << "ours" << false;
  QTest::newRow("activated, unchanged on disk")
      << int(OnDiskNow::Unchanged) << byActivation << int(OnDisk::Cancel) << false << "" << true;
  QTest::newRow("Save, reload") << changed << bySave << int(OnDisk::Reload) << true << "theirs"
                                << false;
  QTest::newRow("Save, overwrite")
      << changed << bySave << int(OnDisk::Overwrite) << true << "ours" << false;
  QTest::newRow("Save, cancel") << changed << bySave << int(OnDisk::Cancel) << true << "theirs"
                                << true;
  QTest::newRow("activated, reload")
      << changed << byActivation << int(OnDisk::Reload) << true << "theirs" << false;
  QTest::newRow("activated, overwrite")
      << changed << byActivation << int(OnDisk::Overwrite) << true << "ours" << false;
  QTest::newRow("activated, cancel")
      << changed << byActivation << int(OnDisk::Cancel) << true << "theirs" << true;
  // Two questions follow one another: the changes are to be saved, then the save is cancelled
  // because of the disk.
  QTest::newRow("closed, its changes saved, cancel")
      << changed << int(Noticed::ByClosing) << int(OnDisk::Cancel) << true << "theirs" << true;
  // A removed file counts as changed, so Save asks before creating it again.
  QTest::newRow("Save, the file removed, overwrite")
      << int(OnDiskNow::Removed) << bySave << int(OnDisk::Overwrite) << true << "ours" << false;
  QTest::newRow("Save, the file removed, cancel")
      << int(OnDiskNow::Removed) << bySave << int(OnDisk::Cancel) << true << "none" << true;
}

// Another program (`qaltctl set FILE desk.qalt Pn102 5000`) writes the file while it is open
// here with a change of Pn100: nothing writes over it without the user's word.
void TestFileEditForm::fileChangedOnDiskIsNotWrittenOverUnasked() {
  QFETCH(int, onDiskNow);
  QFETCH(int, noticed);
  QFETCH(int, answer);
  QFETCH(bool, asked);
  QFETCH(QString, endsOnDisk);
  QFETCH(bool, modifiedAfter);
  OpenFileRig open;
  // Handles events left over from opening the window before the disk is touched. An activation
  // still queued could otherwise notice the change later and spoil the count of questions.
  QCoreApplication::processEvents();
  QVERIFY(open.Enter(100, "2000"));
  // Built from the bytes first opened, with 1388 hex for 5000, so the other program's version has
  // Pn102 changed and Pn100 still at 400.
  const QByteArray theirs = open.SavedWith("P1021388");
  if (OnDiskNow(onDiskNow) == OnDiskNow::Changed) test::WriteBytes(open.path, theirs);
  if (OnDiskNow(onDiskNow) == OnDiskNow::Removed) QVERIFY(QFile::remove(open.path));
  open.rig.dialogs.diskAnswers << OnDisk(answer);

  switch (Noticed(noticed)) {
    case Noticed::BySave:
      open.Form().Action("SaveFile")->trigger();
      break;
    case Noticed::ByActivation:
      Activate(open.Form());
      break;
    case Noticed::ByClosing:
      open.rig.dialogs.unsavedAnswers << Unsaved::Save;
      open.Form().Action("CloseFile")->trigger();
      // Nothing saved, so the window stays, its changes kept.
      QVERIFY(open.Form().isVisible());
      break;
  }

  QCOMPARE(open.rig.dialogs.askedAboutDisk.size(), asked ? 1 : 0);
  if (asked) QVERIFY(open.rig.dialogs.askedAboutDisk.first().startsWith("desk.qalt "));
  // Overwriting doesn't merge: the expected file has Pn100 at 2000 and Pn102 back at its old
  // value, with the other program's 5000 gone.
  const QByteArray ours = open.SavedWith("P10007D0");
  if (endsOnDisk == "theirs") QCOMPARE(test::ReadBytes(open.path), theirs);
  if (endsOnDisk == "ours") QCOMPARE(test::ReadBytes(open.path), ours);
  if (endsOnDisk == "none") QVERIFY(!QFile::exists(open.path));
  QCOMPARE(open.Form().isWindowModified(), modifiedAfter);
  open.ShowSheetOf(102);
  // Only a reload that was really asked about brings in the other program's values. In the
  // remaining rows, overwrite included, the window keeps Pn102 at 4000 and its own 2000 for Pn100.
  const bool reloaded = OnDisk(answer) == OnDisk::Reload && asked;
  QCOMPARE(open.ValueCell(102), reloaded ? QString("5000") : QString("4000"));
  QCOMPARE(open.ValueCell(100), reloaded ? QString("400") : QString("2000"));
  QVERIFY(open.rig.dialogs.errors.isEmpty());
}

// Left alone once, the same change on disk is not asked about at every activation; Save still
// asks, and a further change is asked about again.
void TestFileEditForm::activationAsksOncePerChangeOnDisk() {
  OpenFileRig open;
  QCoreApplication::processEvents();
  // No answer is queued for the first two questions, so this test relies on the default answer of
  // the rig's dialogs leaving the other program's file as it is.
  test::WriteBytes(open.path, open.SavedWith("P1021388"));
  Activate(open.Form());
  Activate(open.Form());
  QCOMPARE(open.rig.dialogs.askedAboutDisk.size(), 1);

  // Having been asked on activation doesn't license a write: Save asks again, though nothing was
  // entered in this window.
  open.Form().Action("SaveFile")->trigger();
  QCOMPARE(open.rig.dialogs.askedAboutDisk.size(), 2);
  QCOMPARE(test::ReadBytes(open.path), open.SavedWith("P1021388"));

  // 0BB8 is 3000, so these bytes differ from the 5000 already asked about and count as a new
  // change.
  test::WriteBytes(open.path, open.SavedWith("P1020BB8"));
  open.rig.dialogs.diskAnswers << OnDisk::Reload;
  Activate(open.Form());
  QCOMPARE(open.rig.dialogs.askedAboutDisk.size(), 3);
  open.ShowSheetOf(102);
  QCOMPARE(open.ValueCell(102), QString("3000"));
  // After the reload the window matches the disk, so another activation has nothing to ask and the
  // count stays at 3.
  Activate(open.Form());
  QCOMPARE(open.rig.dialogs.askedAboutDisk.size(), 3);
}

// The file's speeds reach 3000; Pn904 lowered to 2000 leaves them there, said and marked until
// they are entered again.
void TestFileEditForm::lowerPn904ListsAndMarksTheValuesOutsideItsLimits() {
  OpenFileRig open;
  // Pn000 naming no model of the family: every sheet is shown, Pn904's too.
  open.Reopen(QByteArray(open.saved).replace("P0000071", "P0000280"), 0);
  QVERIFY(open.Enter(904, "2000"));
  QCOMPARE(open.rig.dialogs.messages.size(), 1);
  // The limit works in both directions: 3000 is above 2000, and -3000 is below -2000. The values
  // are listed with the bound they break, but not changed.
  QVERIFY2(open.rig.dialogs.messages.first().startsWith(
               "With Pn904 2000, these values lie outside the limits it sets: Pn311 3000 (Max "
               "2000), Pn406 3000 (Max 2000), Pn407 -3000 (Min -2000)."),
           qPrintable(open.rig.dialogs.messages.first()));
  // Reads the tooltip from the sheet now shown, so the parameter's sheet has to be selected before
  // the call.
  const auto note = [&](std::uint16_t number) {
    return open.Grid().item(test::RowOf(number), 3)->toolTip();
  };
  const QString outside = "Outside the limits that follow Pn904: enter it again";
  open.ShowSheetOf(311);
  QCOMPARE(note(311), outside);
  QCOMPARE(note(310), QString());
  // 2000 equals the new limit and is accepted, so the bound is inclusive. The warning then gives
  // way to the ordinary note for an unsaved change, while Pn406 keeps its warning.
  QVERIFY(open.Enter(311, "2000"));
  QCOMPARE(note(311), QString("Changed since the file was saved"));
  open.ShowSheetOf(406);
  QCOMPARE(note(406), outside);
  // Still the one message from Pn904: entering Pn311 again doesn't repeat the list.
  QCOMPARE(open.rig.dialogs.messages.size(), 1);
}

// Exit asks about the file's changes before anything stops: Cancel leaves the drive's monitor
// running; Discard asks once and ends the program.
void TestFileEditForm::exitCancelledKeepsTheMonitorRunning() {
  OpenFileRig open;
  open.rig.Connect();
  open.rig.MainForm.Action("Online_Monitor")->trigger();
  // Confirms that the monitor is running before Exit; otherwise the check after Cancel would prove
  // nothing.
  QVERIFY(open.rig.MainForm.Timer1()->isActive());
  QVERIFY(open.Enter(100, "2000"));

  open.rig.dialogs.unsavedAnswers << Unsaved::Cancel;
  open.rig.MainForm.Action("Exit1")->trigger();
  QVERIFY(!open.rig.MainForm.IsClosed());
  QVERIFY(open.rig.MainForm.Timer1()->isActive());

  // The second answer is there to catch a second question. If Exit asked twice, Cancel would keep
  // the program open and IsClosed would fail. The count of 2 is one question for each Exit.
  open.rig.dialogs.unsavedAnswers << Unsaved::Discard << Unsaved::Cancel;
  open.rig.MainForm.Action("Exit1")->trigger();
  QCOMPARE(open.rig.dialogs.asked.size(), 2);
  QVERIFY(open.rig.MainForm.IsClosed());
  QVERIFY(!open.rig.MainForm.Timer1()->isActive());
  QCOMPARE(test::ReadBytes(open.path), open.saved);
}

void TestFileEditForm::connectDialogOpensAFileWithoutADrive() {
  test::GuiRig rig;
  QTemporaryDir folder;
  test::WriteBytes(folder.filePath("a.qalt"), test::Fixture("drive_0071.qalt"));
  rig.dialogs.filesToOpen << folder.filePath("a.qalt");
  rig.MainForm.CommForm()->show();
  // The button has to close the connection dialog and bring up the main window and the file window
  // without opening a port.
  rig.MainForm.CommForm()->btnEditFile->click();
  QVERIFY(!rig.MainForm.CommForm()->isVisible());
  QVERIFY(rig.MainForm.isVisible());
  QVERIFY(rig.MainForm.FileEditForm()->isVisible());
  QCOMPARE(rig.MainForm.FileEditForm()->Tabs()->TabCaptions().size(), 7);
  QVERIFY(rig.openedPorts.empty());
}

// The file's values and marks are its own: a drive connected later is read as it is, and the
// file is compared with it only as saved.
void TestFileEditForm::driveConnectedLaterKeepsItsOwnValues() {
  OpenFileRig open;
  QVERIFY(!open.Form().Action("CompareWithDrive")->isEnabled());
  QVERIFY(open.Enter(100, "2000"));
  open.rig.ConnectAndShowParameterSettings();
  QVERIFY(open.Form().Action("CompareWithDrive")->isEnabled());
  QVERIFY(open.rig.MainForm.Note().contains("desk.qalt"));
  // This helper selects the sheet in the main window's grid, which shows the drive;
  // open.ShowSheetOf would move the file window instead.
  test::ShowSheetOf(open.rig, 100);
  // The drive holds its value as hex text, so it is converted to the decimal number the cell
  // shows.
  QCOMPARE(open.rig.Cell(3, test::RowOf(100)),
           QString::number(ValueTextToUnsigned(open.rig.drive.ValueText(100))));
  QVERIFY(open.rig.drive.ValueText(100) != "07D0");

  // Unsaved, the file is not compared.
  open.Form().Action("CompareWithDrive")->trigger();
  QCOMPARE(open.rig.dialogs.messages.size(), 1);
  QVERIFY(!open.rig.MainForm.Comparing()->Form()->isVisible());
  // Once saved, the same action opens the comparison. The write button is offered because one side
  // is a drive, yet comparing by itself must leave the drive's Pn100 alone.
  open.Form().Action("SaveFile")->trigger();
  open.Form().Action("CompareWithDrive")->trigger();
  QVERIFY(open.rig.MainForm.Comparing()->Form()->isVisible());
  QVERIFY(open.rig.MainForm.Comparing()->Form()->btnWriteSelected->isVisibleTo(
      open.rig.MainForm.Comparing()->Form()));
  QVERIFY(open.rig.drive.ValueText(100) != "07D0");
}

void TestFileEditForm::compareFilesShowsBothNamesAndNothingToWrite() {
  test::GuiRig rig;
  QTemporaryDir folder;
  const QByteArray saved = test::Fixture("drive_0071.qalt");
  test::WriteBytes(folder.filePath("a.qalt"), saved);
  // The copies differ in Pn100 alone, 0190 against 07D0, which is why one row with 400 and 2000 is
  // expected.
  test::WriteBytes(folder.filePath("b.qalt"), QByteArray(saved).replace("P1000190", "P10007D0"));
  rig.dialogs.filesToOpen << folder.filePath("a.qalt") << folder.filePath("b.qalt");
  rig.MainForm.Action("CompareFiles1")->trigger();
  TCompareForm& window = *rig.MainForm.Comparing()->Form();
  QVERIFY(window.isVisible());
  QCOMPARE(window.table->rowCount(), 1);
  QCOMPARE(window.table->item(0, TCompareForm::kNumber)->text(), QString("Pn100"));
  // With two files, the first one chosen takes the column otherwise used for the drive, and the
  // headers carry the file names instead.
  QCOMPARE(window.table->item(0, TCompareForm::kDrive)->text(), QString("400"));
  QCOMPARE(window.table->item(0, TCompareForm::kFile)->text(), QString("2000"));
  QCOMPARE(window.table->horizontalHeaderItem(TCompareForm::kDrive)->text(), QString("a.qalt"));
  QCOMPARE(window.table->horizontalHeaderItem(TCompareForm::kFile)->text(), QString("b.qalt"));
  // isVisibleTo tests whether the button itself is hidden, whatever the state of the window. There
  // is no drive here to write to.
  QVERIFY(!window.btnWriteSelected->isVisibleTo(&window));
  QVERIFY(window.summary->text().contains("a.qalt"));
  QVERIFY(rig.openedPorts.empty());

  // The same file twice: said in one line, no window.
  window.hide();
  rig.dialogs.filesToOpen << folder.filePath("a.qalt") << folder.filePath("a.qalt");
  rig.MainForm.Action("CompareFiles1")->trigger();
  QVERIFY(!window.isVisible());
  QCOMPARE(rig.dialogs.messages.size(), 1);
}

}  // namespace qalt

// Creates the QApplication that has to exist before a test builds its first widget, then runs the
// slots.
QTEST_MAIN(qalt::TestFileEditForm)
#include "tst_file_edit_form.moc"
