// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <span>
#include <string>

#include "catalogue/catalogue.h"
#include "gui/editing/grid_editing.h"
#include "gui/parameter_files/compare_commands.h"
#include "gui/parameter_files/compare_form.h"
#include "gui/sheets/pm_data_form.h"
#include "gui/widgets/string_grid.h"
#include "serial/port_factory.h"
#include "support/files.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

using test::GuiRig;
using test::OpenEditor;
using test::RowOf;
using test::ShowSheetOf;
using test::StartEntry;

// The writes the drive took in from frame `first` on, without their carriage returns.
QStringList WritesFrom(const GuiRig& rig, std::size_t first) {
  QStringList writes;
  const auto& frames = rig.drive.ReceivedFrames();
  for (std::size_t i = first; i < frames.size(); ++i) {
    if (frames[i].frame.find("????") == std::string::npos) {
      writes << QString::fromStdString(frames[i].frame).trimmed();
    }
  }
  return writes;
}

void ClickCell(StringGrid* grid, int col, int row) {
  const QRect cell = grid->visualRect(grid->model()->index(row, col));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Where a user's keys go: into the open editor, else to the grid.
QWidget* KeyTarget(GuiRig& rig) {
  if (QLineEdit* editor = OpenEditor(rig)) return editor;
  return rig.MainForm.grdPnxxxSheet();
}

// Every row of the grid belongs to `sheet`: its number, its description, nothing left over.
bool ShowsWholeSheet(const GuiRig& rig, std::uint16_t sheet) {
  const std::span<const CatalogueRow> rows = SheetRows(sheet);
  if (rig.MainForm.grdPnxxxSheet()->rowCount() != static_cast<int>(rows.size()) + 1) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const std::string_view description =
        rig.context.State.DisplayLanguage == 0 ? rows[i].english : rows[i].chinese;
    if (rig.Cell(0, row) != QString::fromStdString(ParameterName(rows[i].number)) ||
        rig.Cell(1, row) !=
            QString::fromUtf8(description.data(), static_cast<qsizetype>(description.size()))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Whatever redraws the grid while the user types, a value reaches the drive only for the
// parameter whose row the user typed it in, and only as the user typed it.
class TestRedrawDuringEntry : public QObject {
  Q_OBJECT

 private slots:
  void entryDuringAJobThatRedrawsWritesNothingElse_data();
  void entryDuringAJobThatRedrawsWritesNothingElse();
  void textForARowNoLongerShownIsDropped();
  void redrawDropsTheOpenEntry();
  void typingOnACellCarriedOverARedrawOpensNoEditor();
  void cellChosenWhileARedrawRunsIsForgotten_data();
  void cellChosenWhileARedrawRunsIsForgotten();
  void valueThatIsNoNumberStillDrawsTheWholeSheet_data();
  void valueThatIsNoNumberStillDrawsTheWholeSheet();
};

void TestRedrawDuringEntry::entryDuringAJobThatRedrawsWritesNothingElse_data() {
  QTest::addColumn<QString>("job");       // the caption of the job the user starts
  QTest::addColumn<bool>("enterDuring");  // 20 and Enter while the job runs, or 2 while it runs
                                          // and 0 and Enter once it has ended
  // Jobs that draw Pn1xx again change what Pn106's row shows, as an editor there would see it.
  for (const char* job :
       {"Reading the drive's settings", "Reading Pn2xx", "Reading Pn1xx again", "Undoing Pn106",
        "Redoing Pn106", "Comparing", "Writing the selected parameters"}) {
    for (const bool enterDuring : {true, false}) {
      QTest::addRow("%s, %s", job, enterDuring ? "Enter during it" : "typing on after it")
          << job << enterDuring;
    }
  }
}

// Sheet Pn1xx on screen. The user starts the job, and while it runs clicks Pn106's Value cell,
// presses Enter and types 20 and Enter; or types 2 and, the job ended, 0 and Enter. Whatever the
// job drew, the drive gets the job's own writes and at most Pn106 = 20 besides.
void TestRedrawDuringEntry::entryDuringAJobThatRedrawsWritesNothingElse() {
  QFETCH(QString, job);
  QFETCH(bool, enterDuring);
  GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  QTemporaryDir folder;
  const QString file = folder.filePath("setup.qalt");
  // Differs from the drive in Pn106 (40), which Write selected writes.
  test::WriteBytes(file, "P0000071\r\nP1060028\r\n");
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  TCompareForm& compareForm = *rig.MainForm.Comparing()->Form();
  const QString pn106 = QString::fromStdString(rig.drive.ValueText(106));
  QStringList jobWrites;

  if (job == "Undoing Pn106" || job == "Redoing Pn106") {
    QVERIFY(test::EnterValue(rig, 106, "50"));
    if (job == "Redoing Pn106") rig.MainForm.Action("Undo1")->trigger();
    jobWrites << (job == "Undoing Pn106" ? ":P106" + pn106 : ":P1060032");
  } else if (job == "Reading Pn1xx again") {
    rig.port->Disconnect();
    rig.absentPorts.insert(PortNameForComNumber(1));
    rig.MainForm.Connection().CheckPortNow();
    rig.absentPorts.clear();
    rig.drive.SetValueText(106, "0028");  // changed at the drive while it was away
  } else if (job == "Comparing") {
    rig.drive.SetValueText(106, "0032");  // changed at the drive's own keypad
  } else if (job == "Writing the selected parameters") {
    rig.dialogs.filesToOpen << file;
    rig.MainForm.Action("CompareWithFile")->trigger();
    compareForm.SetChecked(106, true);
    jobWrites << ":P1060028";
  }
  grid->setCurrentCell(1, 1);
  const std::size_t first = rig.drive.ReceivedFrames().size();
  bool typed = false;
  // While the job exchanges frames with the drive, as a user's clicks and keys come.
  rig.drive.OnFrameReceived([&](const ReceivedFrame&) {
    if (typed || rig.MainForm.Session().CurrentJob() != job) return;
    typed = true;
    ClickCell(grid, 3, RowOf(106));
    QTest::keyClick(KeyTarget(rig), Qt::Key_Return);
    QTest::keyClicks(KeyTarget(rig), enterDuring ? "20" : "2");
    if (enterDuring) QTest::keyClick(KeyTarget(rig), Qt::Key_Return);
  });

  if (job == "Reading the drive's settings") {
    rig.MainForm.Action("Setup_Parameters")->trigger();
  } else if (job == "Reading Pn2xx") {
    rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(2);
  } else if (job == "Reading Pn1xx again") {
    rig.MainForm.Connection().RetryNow();
  } else if (job == "Undoing Pn106") {
    rig.MainForm.Action("Undo1")->trigger();
  } else if (job == "Redoing Pn106") {
    rig.MainForm.Action("Redo1")->trigger();
  } else if (job == "Comparing") {
    rig.dialogs.filesToOpen << file;
    rig.MainForm.Action("CompareWithFile")->trigger();
  } else {
    compareForm.btnWriteSelected->click();
  }
  rig.drive.OnFrameReceived(nullptr);
  if (!enterDuring) {
    QTest::keyClicks(KeyTarget(rig), "0");
    QTest::keyClick(KeyTarget(rig), Qt::Key_Return);
  }

  QVERIFY(typed);
  QStringList others = WritesFrom(rig, first);
  for (const QString& write : jobWrites) QVERIFY2(others.removeOne(write), qPrintable(write));
  others.removeOne(":P1060014");
  QVERIFY2(others.isEmpty(), qPrintable(others.join(" ")));
  for (const std::uint16_t number : {106, 206}) {
    QCOMPARE(rig.context.Values.PendingWriteMark(number), std::uint8_t{0});
  }
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QVERIFY2(rig.dialogs.messages.isEmpty(), qPrintable(rig.dialogs.messages.join("; ")));
}

// A fill that did not drop the entry first: the row the editor was opened on now shows Pn206.
// The text is dropped, neither Pn106 nor Pn206 is written, and no box comes up.
void TestRedrawDuringEntry::textForARowNoLongerShownIsDropped() {
  GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 200);
  ShowSheetOf(rig, 100);
  QLineEdit* editor = StartEntry(rig, 106);
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, "20");
  const std::size_t first = rig.drive.ReceivedFrames().size();

  (void)rig.MainForm.PmDataForm()->FillSheet(2);
  QTest::keyClick(editor, Qt::Key_Return);

  QCOMPARE(WritesFrom(rig, first), QStringList());
  QCOMPARE(rig.context.Values.PendingWriteMark(106), std::uint8_t{0});
  QCOMPARE(rig.context.Values.PendingWriteMark(206), std::uint8_t{0});
  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY(rig.dialogs.messages.isEmpty());
}

// Drawing the grid anew closes an open editor without delivering its text, on the same sheet or
// another, and a later Enter opens a fresh entry that writes nothing by itself.
void TestRedrawDuringEntry::redrawDropsTheOpenEntry() {
  for (const std::uint16_t sheet : {1, 2}) {
    GuiRig rig;
    rig.ConnectAndShowParameterSettings();
    ShowSheetOf(rig, 100);
    QLineEdit* editor = StartEntry(rig, 106);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "20");
    const std::size_t first = rig.drive.ReceivedFrames().size();

    rig.MainForm.ShowSheet(sheet);

    QVERIFY(!rig.MainForm.grdPnxxxSheet()->EntryOpen());
    QCOMPARE(rig.MainForm.Editing()->EditModified, std::uint8_t{0});
    QTest::keyClick(rig.MainForm.grdPnxxxSheet(), Qt::Key_Return);
    QTest::keyClick(KeyTarget(rig), Qt::Key_Return);
    QCOMPARE(WritesFrom(rig, first), QStringList());
    QCOMPARE(rig.context.Values.PendingWriteMark(106), std::uint8_t{0});
  }
}

// The current cell showed Pn106 before the tab change and would show Pn206 after it: the tab
// change forgets it, so neither digits nor Enter open an editor on a row the user never chose.
// Read again on the same sheet, the cell stays: digits typed on it open no editor, since they may
// have been meant before the redraw; Enter opens one; so does typing once the user has clicked
// the cell.
void TestRedrawDuringEntry::typingOnACellCarriedOverARedrawOpensNoEditor() {
  GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  grid->setCurrentCell(RowOf(106), 3);
  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(2);
  QCOMPARE(rig.Cell(0, RowOf(106)), QString("Pn206"));
  QCOMPARE(grid->currentRow(), -1);
  const std::size_t first = rig.drive.ReceivedFrames().size();

  QTest::keyClicks(grid, "0");
  QVERIFY(!grid->EntryOpen());
  QTest::keyClick(grid, Qt::Key_Return);
  QVERIFY(!grid->EntryOpen());
  QCOMPARE(WritesFrom(rig, first), QStringList());

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);
  QTest::keyClicks(grid, "7");
  QVERIFY(!grid->EntryOpen());
  ClickCell(grid, 3, RowOf(106));
  rig.MainForm.Action("ReadSheetAgain")->trigger();
  QCOMPARE(grid->currentRow(), RowOf(106));
  QTest::keyClicks(grid, "7");
  QVERIFY(!grid->EntryOpen());
  QTest::keyClick(grid, Qt::Key_Return);
  QVERIFY(grid->EntryOpen());
  QTest::keyClick(KeyTarget(rig), Qt::Key_Escape);
  QVERIFY(!grid->EntryOpen());
  QCOMPARE(WritesFrom(rig, first), QStringList());

  ClickCell(grid, 3, RowOf(106));
  QTest::keyClicks(grid, "7");
  QVERIFY(grid->EntryOpen());
  QTest::keyClick(KeyTarget(rig), Qt::Key_Return);
  QCOMPARE(WritesFrom(rig, first), QStringList{":P1060007"});
}

void TestRedrawDuringEntry::cellChosenWhileARedrawRunsIsForgotten_data() {
  QTest::addColumn<QString>("redraw");
  for (const char* redraw : {"tab Pn2xx", "F5", "Undo"}) QTest::newRow(redraw) << redraw;
}

// Sheet Pn1xx on screen. While the redraw runs the user clicks Pn106's Value cell, on the rows
// about to go. Once it has ended no cell is current: Enter and "20" Enter open no editor and
// write nothing, on Pn206 or anywhere, until the user chooses a cell on the rows shown now.
void TestRedrawDuringEntry::cellChosenWhileARedrawRunsIsForgotten() {
  QFETCH(QString, redraw);
  GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  QStringList jobWrites;
  if (redraw == "Undo") {
    const QString pn106 = QString::fromStdString(rig.drive.ValueText(106));
    QVERIFY(test::EnterValue(rig, 106, "50"));
    jobWrites << ":P106" + pn106;
  }
  grid->setCurrentCell(1, 1);
  const std::size_t first = rig.drive.ReceivedFrames().size();
  bool clicked = false;
  rig.duringWait = [&] {
    if (clicked || !rig.MainForm.Editing()->RedrawPending()) return;
    clicked = true;
    ClickCell(grid, 3, RowOf(106));
  };

  if (redraw == "tab Pn2xx") {
    rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(2);
  } else if (redraw == "F5") {
    rig.MainForm.Action("ReadSheetAgain")->trigger();
  } else {
    rig.MainForm.Action("Undo1")->trigger();
  }
  rig.duringWait = nullptr;

  QVERIFY(clicked);
  QVERIFY(!rig.MainForm.Editing()->RedrawPending());
  const bool noCellCurrent = !grid->currentIndex().isValid() && grid->selectedItems().isEmpty();
  QTest::keyClick(grid, Qt::Key_Return);
  const bool editorOpened = grid->EntryOpen();
  QTest::keyClicks(KeyTarget(rig), "20");
  QTest::keyClick(KeyTarget(rig), Qt::Key_Return);
  QCOMPARE(WritesFrom(rig, first), jobWrites);
  QCOMPARE(rig.context.Values.PendingWriteMark(206), std::uint8_t{0});
  QVERIFY(noCellCurrent);
  QVERIFY(!editorOpened);
  QVERIFY(!grid->EntryOpen());
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));

  // Chosen on the rows now shown, the cell opens its editor as ever.
  ClickCell(grid, 3, RowOf(106));
  QTest::keyClick(grid, Qt::Key_Return);
  QVERIFY(grid->EntryOpen());
}

void TestRedrawDuringEntry::valueThatIsNoNumberStillDrawsTheWholeSheet_data() {
  QTest::addColumn<int>("shown");      // a parameter of the sheet on screen before
  QTest::addColumn<QString>("how");    // the tab of the new sheet, or Parameter > Settings
  QTest::addColumn<int>("bad");        // the parameter the drive answers with no number
  QTest::addColumn<int>("edited");     // a parameter of the new sheet the user then sets to 5
  QTest::addColumn<int>("rowBefore");  // the parameter on the same row of the sheet before
  QTest::newRow("tab Pn2xx, Pn201") << 100 << "tab" << 201 << 203 << 103;
  QTest::newRow("Settings on Pn3xx, Pn001") << 300 << "Settings" << 1 << 2 << 302;
}

// The drive answers a value with "0G12". The new sheet is drawn whole, the tab bar on it; the
// bad cell shows the reply as it came, marked and closed to editing; the error box names it
// once; and an edit on another row goes to the parameter that row shows.
void TestRedrawDuringEntry::valueThatIsNoNumberStillDrawsTheWholeSheet() {
  QFETCH(int, shown);
  QFETCH(QString, how);
  QFETCH(int, bad);
  QFETCH(int, edited);
  QFETCH(int, rowBefore);
  const auto badNumber = static_cast<std::uint16_t>(bad);
  const auto sheet = static_cast<std::uint16_t>(bad / 100);
  GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, static_cast<std::uint16_t>(shown));
  rig.drive.SetValueText(badNumber, "0G12");
  const std::string rowBeforeValue = rig.drive.ValueText(static_cast<std::uint16_t>(rowBefore));

  if (how == "tab") {
    rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(sheet);
  } else {
    rig.MainForm.Action("Setup_Parameters")->trigger();
  }

  const QString error =
      QString::fromStdString(ParameterName(badNumber)) + ": '0G12' is not a valid integer value";
  QCOMPARE(rig.dialogs.errors, QStringList{error});
  QCOMPARE(rig.MainForm.ShownSheet(), sheet);
  QCOMPARE(rig.MainForm.SheetOfTab(), sheet);
  QVERIFY(ShowsWholeSheet(rig, sheet));
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  QCOMPARE(rig.Cell(3, RowOf(badNumber)), QString("0G12"));
  QVERIFY(grid->HasCellNote(3, RowOf(badNumber)));
  QCOMPARE(grid->item(RowOf(badNumber), 3)->toolTip(), QString("The drive's reply is not a value"));
  QVERIFY(!StartEntry(rig, badNumber));

  const std::size_t first = rig.drive.ReceivedFrames().size();
  QVERIFY(test::EnterValue(rig, static_cast<std::uint16_t>(edited), "5"));

  const QString written = ":P" + QString::number(edited).rightJustified(3, '0') + "0005";
  QCOMPARE(WritesFrom(rig, first), QStringList{written});
  QCOMPARE(RowOf(static_cast<std::uint16_t>(edited)), RowOf(static_cast<std::uint16_t>(rowBefore)));
  QCOMPARE(rig.drive.ValueText(static_cast<std::uint16_t>(rowBefore)), rowBeforeValue);
  // The write-back marks the sheet again; the bad cell keeps its mark, and no box comes twice.
  QVERIFY(grid->HasCellNote(3, RowOf(badNumber)));
  QCOMPARE(rig.dialogs.errors.size(), 1);
}

}  // namespace qalt

QTEST_MAIN(qalt::TestRedrawDuringEntry)
#include "tst_redraw_during_entry.moc"
