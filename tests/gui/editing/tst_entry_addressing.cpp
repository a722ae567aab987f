// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>

#include "gui/editing/grid_editing.h"
#include "parameter_files/transfer_table.h"
#include "support/files.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"
#include "values/value_text.h"

namespace qalt {
namespace {

using test::OpenEditor;
using test::RowOf;
using test::ShowSheetOf;
using test::StartEntry;

bool DriveReceived(const test::GuiRig& rig, const std::string& frame) {
  const auto& frames = rig.drive.ReceivedFrames();
  return std::any_of(frames.begin(), frames.end(),
                     [&](const ReceivedFrame& received) { return received.frame == frame + "\r"; });
}

std::size_t WritesReceived(const test::GuiRig& rig) {
  return static_cast<std::size_t>(std::count_if(
      rig.drive.ReceivedFrames().begin(), rig.drive.ReceivedFrames().end(),
      [](const ReceivedFrame& received) { return received.frame.find('?') == std::string::npos; }));
}

}  // namespace

// A value reaches the drive only when the user confirmed it with Enter, and only for the
// parameter its row shows, whatever happened to the tabs or the editor before.
class TestEntryAddressing : public QObject {
  Q_OBJECT

 private slots:
  void abandonedEntryIsNeverDelivered_data();
  void abandonedEntryIsNeverDelivered();
  void editAfterAFailedTabReadGoesToTheRowShown();
  void currentCellOpensAnEditorAfterTheSheetChanged_data();
  void currentCellOpensAnEditorAfterTheSheetChanged();
  void editingKeysWorkInTheEditor_data();
  void editingKeysWorkInTheEditor();
};

void TestEntryAddressing::abandonedEntryIsNeverDelivered_data() {
  QTest::addColumn<QString>("command");  // what the user does with the entry still open
  QTest::newRow("click on another tab") << "tab";
  QTest::newRow("Settings") << "Setup_Parameters";
  QTest::newRow("Online Monitor") << "Online_Monitor";
  QTest::newRow("Save") << "Save2";
  QTest::newRow("Open") << "Open2";
}

// Pn105: 500, Escape. Pn106: Enter, 20, and then, without Enter, the command. The commit request
// the first Enter would have made for the abandoned entry must not deliver the second one, to
// Pn106 or to the parameter on the same row of the next sheet.
void TestEntryAddressing::abandonedEntryIsNeverDelivered() {
  QFETCH(QString, command);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 105);
  QTemporaryDir dir;
  test::WriteBytes(dir.filePath("drive.qalt"), test::Fixture("drive_0071.qalt"));
  rig.dialogs.filesToOpen << dir.filePath("drive.qalt");
  rig.dialogs.filesToSave << dir.filePath("saved.qalt");
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  const std::string pn106 = rig.drive.ValueText(106);
  const std::string pn206 = rig.drive.ValueText(206);

  QLineEdit* editor = StartEntry(rig, 105);
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, "500");
  QTest::keyClick(editor, Qt::Key_Escape);
  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(grid->currentRow(), RowOf(106));
  QTest::keyClick(grid, Qt::Key_Return);
  editor = OpenEditor(rig);
  QVERIFY(editor);
  editor->selectAll();
  QTest::keyClicks(editor, "20");
  const std::size_t writesBefore = WritesReceived(rig);

  if (command == "tab") {
    QTabBar* tabs = rig.MainForm.ParaTabControl()->Tabs();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    QCOMPARE(rig.MainForm.ShownSheet(), std::uint16_t{2});
  } else {
    rig.MainForm.findChild<QAction*>(command)->trigger();
  }

  QVERIFY(!grid->EntryOpen());
  QVERIFY(!DriveReceived(rig, ":P1060014"));
  QVERIFY(!DriveReceived(rig, ":P2060014"));
  QVERIFY(!DriveReceived(rig, ":P10501F4"));
  if (command != "Open2") {
    QCOMPARE(WritesReceived(rig), writesBefore);
    QCOMPARE(rig.drive.ValueText(106), pn106);
    QCOMPARE(rig.drive.ValueText(206), pn206);
  }
  QVERIFY(rig.context.Values.Text(106) != "0014");
  QVERIFY(rig.context.Values.Text(206) != "0014");
  QCOMPARE(rig.context.Values.PendingWriteMark(106), std::uint8_t{0});
  QCOMPARE(rig.context.Values.PendingWriteMark(206), std::uint8_t{0});
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(rig.MainForm.Editing()->EditModified, std::uint8_t{0});
}

// Sheet 4 does not answer: the tab bar returns to "Pn3xx", whose rows the grid still shows, and
// an edit of the row that reads Pn301 is written to Pn301, never to Pn401.
void TestEntryAddressing::editAfterAFailedTabReadGoesToTheRowShown() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 300);
  QCOMPARE(rig.Cell(0, RowOf(301)), QString("Pn301"));
  rig.drive.Faults().silent = true;

  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(4);

  QCOMPARE(rig.dialogs.errors.size(), 1);
  QVERIFY(rig.dialogs.errors.front().startsWith("Drive not responding"));
  QCOMPARE(rig.MainForm.ParaTabControl()->TabIndex(), 3);
  QCOMPARE(rig.MainForm.SheetOfTab(), std::uint16_t{3});
  QCOMPARE(rig.Cell(0, RowOf(301)), QString("Pn301"));

  rig.drive.Faults().silent = false;
  QVERIFY(test::EnterValue(rig, 301, "50"));

  QVERIFY(DriveReceived(rig, ":P3010032"));
  QVERIFY(!DriveReceived(rig, ":P4010032"));
  QCOMPARE(rig.drive.ValueText(301), std::string("0032"));
}

void TestEntryAddressing::currentCellOpensAnEditorAfterTheSheetChanged_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("sameRows");  // the sheet on screen is read again
  QTest::newRow("tab change") << "tab" << false;
  QTest::newRow("Settings") << "Setup_Parameters" << false;
  QTest::newRow("read again") << "ReadSheetAgain" << true;
}

// Read again, the sheet keeps its rows and the current cell stays where it was: Enter on it must
// open an editor without the user first selecting another cell. Another sheet drawn leaves no
// cell current, since the cell chosen showed another parameter; the first cell the user chooses
// on the new rows opens its editor on Enter.
void TestEntryAddressing::currentCellOpensAnEditorAfterTheSheetChanged() {
  QFETCH(QString, change);
  QFETCH(bool, sameRows);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  grid->setCurrentCell(1, 3);

  if (change == "tab") {
    rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(2);
  } else {
    rig.MainForm.Action(qPrintable(change))->trigger();
  }
  QCOMPARE(rig.MainForm.ShownSheet() == 1, sameRows);
  if (sameRows) {
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 3);
  } else {
    QCOMPARE(grid->currentRow(), -1);
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(!grid->EntryOpen());
    grid->setCurrentCell(1, 3);
  }
  QTest::keyClick(grid, Qt::Key_Return);

  QVERIFY(grid->EntryOpen());
}

void TestEntryAddressing::editingKeysWorkInTheEditor_data() {
  QTest::addColumn<QString>("start");  // the editor's text before the keys, cursor at its end
  QTest::addColumn<QTestEventList>("keys");
  QTest::addColumn<QString>("drive");  // Pn908's value text afterwards

  QTestEventList deleteFirst;
  deleteFirst.addKeyClicks("123");
  deleteFirst.addKeyClick(Qt::Key_Home);
  deleteFirst.addKeyClick(Qt::Key_Delete);
  QTest::newRow("type, Home, Delete") << "" << deleteFirst << "0017";

  QTestEventList deleteOnly;
  deleteOnly.addKeyClick(Qt::Key_Home);
  deleteOnly.addKeyClick(Qt::Key_Delete);
  QTest::newRow("Delete alone is a change") << "-14" << deleteOnly << "000E";

  QTestEventList backspace;
  backspace.addKeyClicks("123");
  backspace.addKeyClick(Qt::Key_Backspace);
  QTest::newRow("Backspace") << "" << backspace << "000C";

  QTestEventList typeOver;
  typeOver.addKeyClicks("123");
  typeOver.addKeyClick(Qt::Key_Home, Qt::ShiftModifier);
  typeOver.addKeyClicks("-45");
  QTest::newRow("select and type over") << "" << typeOver << "FFD3";

  QTestEventList paste;
  paste.addKeyClick(Qt::Key_V, Qt::ControlModifier);
  QTest::newRow("paste") << "" << paste << "004D";
}

void TestEntryAddressing::editingKeysWorkInTheEditor() {
  QFETCH(QString, start);
  QFETCH(QTestEventList, keys);
  QFETCH(QString, drive);
  test::GuiRig rig;
  rig.drive.SetValueText(908, "FFF4");  // -12
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 908);
  QApplication::clipboard()->setText("77");
  QLineEdit* editor = StartEntry(rig, 908);
  QVERIFY(editor);
  editor->setText(start);

  keys.simulate(editor);
  QTest::keyClick(editor, Qt::Key_Return);

  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QVERIFY2(rig.dialogs.messages.isEmpty(), qPrintable(rig.dialogs.messages.join("; ")));
  QCOMPARE(QString::fromStdString(rig.drive.ValueText(908)), drive);
}

}  // namespace qalt

QTEST_MAIN(qalt::TestEntryAddressing)
#include "tst_entry_addressing.moc"
