// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "catalogue/catalogue.h"
#include "gui/editing/grid_editing.h"
#include "sim/default_values.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"

namespace qalt {

using test::RowOf;
using test::ShowSheetOf;

// Editing values through the real grid, headless: select the Value cell, open the editor with
// Enter, type, and commit with Enter, against the simulated drive.
class TestGridEditing : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls these slots in the order declared, each with a GuiRig of its own, so no value or
  // mark carries over from one test to the next.
  void entriesThroughTheGrid_data();
  void entriesThroughTheGrid();
  void refusedWriteStandsOutUntilAccepted();
  void entryThatIsNoNumberIsReportedOnce_data();
  void entryThatIsNoNumberIsReportedOnce();
  void commitDuringTheWriteWaitsForTheRunningWriteBack();
  void cellsThatOpenAnEditor_data();
  void cellsThatOpenAnEditor();
  void keyFilter_data();
  void keyFilter();
  void digitCellsGetTheirMasks();
  void valueEnteredWithTheKeyboardOnly_data();
  void valueEnteredWithTheKeyboardOnly();
  void tabLeavesTheGrid();

 private:
  static void Type(test::GuiRig& rig, std::uint16_t number, const QString& keys);
};

void TestGridEditing::Type(test::GuiRig& rig, std::uint16_t number, const QString& keys) {
  // A failing QVERIFY returns from this helper only. The failure is recorded, but the calling test
  // goes on to its next line.
  QVERIFY(test::EnterValue(rig, number, keys));
}

void TestGridEditing::entriesThroughTheGrid_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("message");  // empty: none
  QTest::addColumn<QString>("cell");     // what the Value cell shows afterwards
  QTest::addColumn<QString>("drive");    // the drive's value afterwards

  // 001E is 30, the value typed. Since drive equals stored in this row, the test expects no write
  // request at all.
  QTest::newRow("Pn001 same value is silent") << 1 << "001E"
                                              << "30"
                                              << ""
                                              << "30"
                                              << "001E";
  // Max is 30, so 31 is the first value refused. A refused entry gives its message, puts the old
  // text back in the cell and sends nothing.
  QTest::newRow("Pn001 above Max") << 1 << "001E"
                                   << "31"
                                   << "Out of range"
                                   << "30"
                                   << "001E";
  QTest::newRow("Pn001 accepted and written") << 1 << "001E"
                                              << "29"
                                              << ""
                                              << "29"
                                              << "001D";
  // Negative values are stored as 16-bit two's complement: 65536 - 3600 = 61936, which is F1F0.
  QTest::newRow("Pn908 lowest") << 908 << "0000"
                                << "-3600"
                                << ""
                                << "-3600"
                                << "F1F0";
  // FFFB is 65536 - 5, so the cell returns to -5 after the refusal.
  QTest::newRow("Pn908 below Min") << 908 << "FFFB"
                                   << "-3601"
                                   << "不在允許範圍內"
                                   << "-5"
                                   << "FFFB";
  // Each typed digit fills one field and one hex digit of the value: 171 shows as 1-7-1 and is
  // stored as 0171, not as the number 171, which would be 00AB.
  QTest::newRow("Pn000 digits") << 0 << "0071"
                                << "171"
                                << ""
                                << "1-7-1"
                                << "0171";
  // The fields are checked one by one: 7 is accepted in the second field by the row above, and 8
  // is refused here. One bad field refuses the whole entry.
  QTest::newRow("Pn000 second field too big") << 0 << "0000"
                                              << "180"
                                              << "Out of range"
                                              << "0-0-0"
                                              << "0000";
  // The first two digits are one decimal number and the last is a digit of its own: 46 is 2E,
  // followed by 1, which gives 02E1.
  QTest::newRow("Pn525 number and digit") << 525 << "0011"
                                          << "461"
                                          << ""
                                          << "46-1"
                                          << "02E1";
  // 47 in the number field is one more than the row above has accepted. The stored 0051 still
  // reads as 5-1.
  QTest::newRow("Pn525 number too big") << 525 << "0051"
                                        << "470"
                                        << "不在允許範圍內"
                                        << "5-1"
                                        << "0051";
  // The three digits go to the upper three hex digits and the lowest one stays 0: 131 becomes
  // 1310, where Pn000 would store 0131.
  QTest::newRow("Pn902 leading digits") << 902 << "0100"
                                        << "131"
                                        << ""
                                        << "1-3-1"
                                        << "1310";
  // The pairs are kept digit for digit without conversion to hex: 10 and 05 give 1005, not 0A05.
  QTest::newRow("Pn512 pairs as typed") << 512 << "0000"
                                        << "1005"
                                        << ""
                                        << "10-05"
                                        << "1005";
}

void TestGridEditing::entriesThroughTheGrid() {
  QFETCH(int, number);
  QFETCH(QString, stored);
  QFETCH(QString, keys);
  QFETCH(QString, message);
  QFETCH(QString, cell);
  QFETCH(QString, drive);
  test::GuiRig rig;
  const auto parameter = static_cast<std::uint16_t>(number);
  // The value must be in the simulated drive before the sheet is shown, because the grid and the
  // value store get it from the read.
  rig.drive.SetValueText(parameter, stored.toStdString());
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, parameter);
  // Taken after the sheet is on screen, so the difference below counts only the writes of this
  // entry.
  const std::size_t writes = rig.drive.WriteRequests();

  Type(rig, parameter, keys);

  QCOMPARE(rig.dialogs.messages, message.isEmpty() ? QStringList() : QStringList{message});
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join("; ")));
  QCOMPARE(rig.Cell(3, RowOf(parameter)), cell);
  QCOMPARE(QString::fromStdString(rig.drive.ValueText(parameter)), drive);
  // Exactly one write for a changed value, and none for an entry that was refused or equal to the
  // stored value.
  QCOMPARE(rig.drive.WriteRequests() - writes, std::size_t(drive == stored ? 0 : 1));
  // The program's own copy must agree with the drive after each entry, whether it was written,
  // refused or unchanged.
  QCOMPARE(QString::fromStdString(rig.context.Values.Text(parameter)), drive);
  QCOMPARE(rig.context.Values.PendingWriteMark(parameter), std::uint8_t{0});
}

// The drive refuses Pn101: its mark and the one after it stay, both cells stand out and the
// status bar names it, until the drive takes them.
void TestGridEditing::refusedWriteStandsOutUntilAccepted() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  rig.drive.Faults().refuseWrites = {101};
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();

  // 500 is accepted and its mark cleared, 300 is refused, and 5000 then has to wait behind the
  // refused one.
  Type(rig, 100, "500");
  Type(rig, 101, "300");
  Type(rig, 102, "5000");

  const ValueStore& store = rig.context.Values;
  QCOMPARE(store.PendingWriteMark(100), std::uint8_t{0});
  QCOMPARE(store.PendingWriteMark(101), std::uint8_t{1});
  QCOMPARE(store.PendingWriteMark(102), std::uint8_t{1});
  QCOMPARE(rig.drive.ValueText(102), DefaultValueText(102));  // never sent past the refusal
  QVERIFY(!grid->HasCellNote(3, RowOf(100)));
  QVERIFY(grid->HasCellNote(3, RowOf(101)));
  QVERIFY(grid->HasCellNote(3, RowOf(102)));
  QCOMPARE(rig.MainForm.WriteStatus(), QString("Pn101 was not accepted by the drive"));

  rig.drive.Faults().refuseWrites.clear();
  // Entering another parameter is what starts the next write-back. It also takes up the marks left
  // on Pn101 and Pn102, which are not typed again.
  Type(rig, 103, "600");

  for (const std::uint16_t number : {101, 102, 103}) {
    QCOMPARE(store.PendingWriteMark(number), std::uint8_t{0});
    QVERIFY(!grid->HasCellNote(3, RowOf(number)));
  }
  // 5000 is 1388 in hex: the value typed before the refusal was kept and has now reached the
  // drive.
  QCOMPARE(rig.drive.ValueText(102), std::string("1388"));
  QCOMPARE(rig.MainForm.WriteStatus(), QString());
  // A refused write is shown by the cell notes and the status text alone, with no message box.
  QVERIFY(rig.dialogs.messages.isEmpty());
}

void TestGridEditing::entryThatIsNoNumberIsReportedOnce_data() {
  QTest::addColumn<QString>("keys");
  // The key filter lets the point and the minus through, so such text can be typed and is found to
  // be no integer only at the commit.
  QTest::newRow("decimal point") << "12.5";
  QTest::newRow("lone minus") << "-";
}

// The conversion error ends the commit; a second Enter without typing does not retry it.
void TestGridEditing::entryThatIsNoNumberIsReportedOnce() {
  QFETCH(QString, keys);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  const std::string before = rig.context.Values.Text(100);

  Type(rig, 100, keys);
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  QTest::keyClick(grid, Qt::Key_Return);
  // The index widget is the open editor, or null if the Enter above opened none. The second Enter
  // is sent only when there is an editor to take it.
  if (auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()))) {
    QTest::keyClick(editor, Qt::Key_Return);
  }

  QCOMPARE(rig.dialogs.errors, QStringList{"'" + keys + "' is not a valid integer value"});
  // The cell keeps the text as typed, while the value store below keeps the old value and no mark
  // for a write is set.
  QCOMPARE(rig.Cell(3, RowOf(100)), keys);
  QCOMPARE(rig.context.Values.Text(100), before);
  QCOMPARE(rig.context.Values.PendingWriteMark(100), std::uint8_t{0});
}

// A commit delivered inside a write's wait stores its value; its write follows the running
// write-back instead of starting one inside it.
void TestGridEditing::commitDuringTheWriteWaitsForTheRunningWriteBack() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  std::size_t writesInsideTheWait = 0;
  bool committed = false;
  rig.duringWait = [&] {
    // The hook runs at every wait, and the write of Pn105 has waits too. Without this guard the
    // commit would be made again inside its own write.
    if (committed) return;
    committed = true;
    const std::size_t before = rig.drive.WriteRequests();
    // The three calls stand for a user's entry and need this order: a confirmation without
    // EntryEdited() before it counts as no change and stores nothing.
    rig.MainForm.Editing()->EntryStarted(3, RowOf(105));
    rig.MainForm.Editing()->EntryEdited();
    rig.MainForm.Editing()->EntryConfirmed(RowOf(105), "1234");
    // Measured before the hook returns, so a write of Pn105 started inside the wait would show
    // here, while the later one does not.
    writesInsideTheWait = rig.drive.WriteRequests() - before;
  };

  Type(rig, 100, "500");
  rig.duringWait = nullptr;

  QVERIFY(committed);
  QCOMPARE(writesInsideTheWait, std::size_t{0});
  // 500 is 01F4 and 1234 is 04D2. Both are in the drive by the time the single Type() call has
  // returned, so the running write-back took up the second value itself.
  QCOMPARE(rig.drive.ValueText(100), std::string("01F4"));
  QCOMPARE(rig.drive.ValueText(105), std::string("04D2"));
  QCOMPARE(rig.context.Values.PendingWriteMark(105), std::uint8_t{0});
}

void TestGridEditing::cellsThatOpenAnEditor_data() {
  QTest::addColumn<int>("sheet");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("monitorMode");
  QTest::addColumn<bool>("editable");
  // Row 0 is the header, so the first parameter of a sheet is on row 1 and Pn003 is on row 4.
  // Column 3 holds the value.
  QTest::newRow("Pn000 value") << 0 << 3 << 1 << false << true;
  QTest::newRow("Pn003 value") << 0 << 3 << 4 << false << true;
  QTest::newRow("number column") << 0 << 0 << 1 << false << false;
  QTest::newRow("unit column") << 1 << 4 << 3 << false << false;
  QTest::newRow("header row") << 1 << 3 << 0 << false << false;
  QTest::newRow("last row of Pn7xx") << 7 << 3 << 36 << false << true;
  QTest::newRow("Pn901 is read-only") << 9 << 3 << 1 << false << false;
  QTest::newRow("Pn902") << 9 << 3 << 2 << false << true;
  QTest::newRow("sheet 8 shows ordinals") << 8 << 3 << 5 << false << false;
  // The same cell as in the first row, which is editable there: only the mode makes the
  // difference.
  QTest::newRow("monitor mode") << 0 << 3 << 1 << true << false;
}

void TestGridEditing::cellsThatOpenAnEditor() {
  QFETCH(int, sheet);
  QFETCH(int, col);
  QFETCH(int, row);
  QFETCH(bool, monitorMode);
  QFETCH(bool, editable);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // The first parameter number of a sheet selects it, for example 7 * 100 = 700 for Pn7xx.
  ShowSheetOf(rig, static_cast<std::uint16_t>(sheet * 100));
  // Starts from the opposite of the expected state, so the check passes only if selecting the cell
  // really sets it.
  rig.MainForm.grdPnxxxSheet()->SetEditing(!editable);
  if (monitorMode) rig.context.State.EnterMonitorMode();

  // The handler is called directly with the column first. This also reaches the header row and the
  // other columns without depending on what the grid lets a user select.
  rig.MainForm.Editing()->grdPnxxxSheetSelectCell(col, row);

  QCOMPARE(rig.MainForm.grdPnxxxSheet()->Editing(), editable);
}

void TestGridEditing::keyFilter_data() {
  QTest::addColumn<QChar>("key");
  QTest::addColumn<bool>("passes");
  QTest::addColumn<bool>("modifies");
  QTest::newRow("digit") << QChar('7') << true << true;
  QTest::newRow("backspace") << QChar('\b') << true << true;
  QTest::newRow("minus") << QChar('-') << true << true;
  QTest::newRow("point") << QChar('.') << true << true;
  // Values are typed in decimal or as digits, so hex letters are stopped although the drive's
  // value texts contain them.
  QTest::newRow("hex letter") << QChar('A') << false << false;
  QTest::newRow("letter") << QChar('x') << false << false;
  QTest::newRow("space") << QChar(' ') << false << false;
  QTest::newRow("plus") << QChar('+') << false << false;
  QTest::newRow("control character") << QChar(0x16) << false << false;
  QTest::newRow("above 127") << QChar(0xE9) << false << false;
}

void TestGridEditing::keyFilter() {
  QFETCH(QChar, key);
  QFETCH(bool, passes);
  QFETCH(bool, modifies);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  GridEditing& editing = *rig.MainForm.Editing();
  const std::string before = rig.context.Values.Text(105);
  // The entry confirmed below is 1234, or 04D2. If Pn105 already held it, a written entry could
  // not be told from an ignored one.
  QVERIFY(before != "04D2");
  editing.EntryStarted(3, RowOf(105));

  QCOMPARE(editing.grdPnxxxSheetKeyPress(key), passes);
  // A key that is stopped must not mark the entry as changed either, or the following Enter would
  // write a value the user never altered.
  QCOMPARE(editing.EditModified, std::uint8_t(modifies));

  // Enter confirms a changed entry, which is written, and confirms nothing without a change.
  QVERIFY(editing.grdPnxxxSheetKeyPress('\r'));
  // The same text is confirmed in every row, and only the change mark decides: after '7' it is
  // stored and written, after 'x' the old value stays.
  editing.EntryConfirmed(RowOf(105), "1234");
  QCOMPARE(rig.context.Values.Text(105), modifies ? std::string("04D2") : before);
  QCOMPARE(rig.drive.ValueText(105), modifies ? std::string("04D2") : before);
  // The mark is used up by the confirmation, so a further Enter without typing has nothing to
  // commit.
  QCOMPARE(editing.EditModified, std::uint8_t{0});
}

void TestGridEditing::digitCellsGetTheirMasks() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  const struct {
    std::uint16_t number;
    // One 0 for each digit typed, with dashes between the fields. An empty mask stands for a plain
    // number such as Pn100, which may need a minus and has no fixed length.
    const char* mask;
  } cases[] = {{0, "0-0-0"},  {109, "0-0"},  {415, "0-0-0-0"}, {512, "00-00"}, {524, ""},
               {525, "00-0"}, {540, "00-0"}, {902, "0-0-0"},   {913, "0-0"},   {100, ""}};
  for (const auto& c : cases) {
    ShowSheetOf(rig, c.number);
    QCOMPARE(rig.MainForm.Editing()->grdPnxxxSheetGetEditMask(3, RowOf(c.number)), QString(c.mask));
    // Only the value column has a mask: column 2 of the same row gives none, even for a parameter
    // shown as digits.
    QCOMPARE(rig.MainForm.Editing()->grdPnxxxSheetGetEditMask(2, RowOf(c.number)), QString());
  }
  // In a Qt input mask 0 is an optional digit and 9 a required one, so the mask is translated to
  // make every position mandatory.
  QCOMPARE(StringGrid::ToQtInputMask("00-0"), QString("99-9"));
}

void TestGridEditing::valueEnteredWithTheKeyboardOnly_data() {
  QTest::addColumn<int>("open");  // the key that opens the editor; 0: typing the value does
  QTest::addColumn<int>("close");
  QTest::newRow("Enter, then Enter confirms") << int(Qt::Key_Return) << int(Qt::Key_Return);
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::Key_Enter);
  QTest::newRow("F2, then Enter confirms") << int(Qt::Key_F2) << int(Qt::Key_Return);
  QTest::newRow("typing, then Enter confirms") << 0 << int(Qt::Key_Return);
  QTest::newRow("Enter, then Escape drops it") << int(Qt::Key_Return) << int(Qt::Key_Escape);
  QTest::newRow("F2, then Escape drops it") << int(Qt::Key_F2) << int(Qt::Key_Escape);
  QTest::newRow("typing, then Escape drops it") << 0 << int(Qt::Key_Escape);
}

// From the grid's first Value cell to Pn103's with the arrow keys, its editor opened, the value
// typed and confirmed or dropped, with no mouse and no call around the keys.
void TestGridEditing::valueEnteredWithTheKeyboardOnly() {
  QFETCH(int, open);
  QFETCH(int, close);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  ShowSheetOf(rig, 100);
  rig.MainForm.activateWindow();
  // Key clicks below go to the application's focus widget, which is dependable only while this
  // window is active.
  QVERIFY(QTest::qWaitForWindowActive(&rig.MainForm));
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  grid->setFocus();
  grid->setCurrentCell(RowOf(100), 3);
  const std::string before = rig.drive.ValueText(103);
  const std::size_t writes = rig.drive.WriteRequests();

  // Four rows down and one up ends on Pn103 and covers both arrow keys: 100 to 104, then back to
  // 103.
  for (int i = 0; i < 4; ++i) QTest::keyClick(grid, Qt::Key_Down);
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(grid->currentRow(), RowOf(103));
  QCOMPARE(grid->currentColumn(), 3);
  QVERIFY(!grid->EntryOpen());
  if (open != 0) {
    QTest::keyClick(grid, Qt::Key(open));
    QVERIFY(grid->EntryOpen());
    // Selects the old value so that the typed digits replace it. Where typing opens the editor, no
    // such step is made, and the text must still be just 600.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  }
  // Key by key to where the keyboard is: the first digit typed on the grid opens the editor.
  for (const char key : {'6', '0', '0'})
    QTest::keyClicks(QApplication::focusWidget(), QString(key));
  QVERIFY(grid->EntryOpen());
  // Also shows that the digit that opened the editor was not lost: without it the text would be
  // 00.
  QCOMPARE(test::OpenEditor(rig)->text(), QString("600"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(close));

  QVERIFY(!grid->EntryOpen());
  QCOMPARE(grid->currentRow(), RowOf(103));
  // The focus must come back to the grid after either key, so that the arrow keys work again
  // without a mouse.
  QCOMPARE(QApplication::focusWidget(), grid);
  if (close == Qt::Key_Escape) {
    QCOMPARE(rig.drive.WriteRequests(), writes);
    QCOMPARE(rig.drive.ValueText(103), before);
    // Dropping the entry must also remove it from the screen: the cell may not show a value that
    // was never sent.
    QVERIFY(rig.Cell(3, RowOf(103)) != "600");
  } else {
    // 600 is 0258 in hex.
    QCOMPARE(rig.drive.ValueText(103), std::string("0258"));
    QCOMPARE(rig.Cell(3, RowOf(103)), QString("600"));
  }
}

// Tab goes on to the window's next control rather than from cell to cell, so the grid is no trap
// for the keyboard; Shift+Tab comes back to the same cell.
void TestGridEditing::tabLeavesTheGrid() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.MainForm.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&rig.MainForm));
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  grid->setFocus();
  grid->setCurrentCell(RowOf(3), 3);

  QTest::keyClick(grid, Qt::Key_Tab);

  // Which control gets the focus is left open; it only has to be another one, with the current
  // cell unchanged.
  QVERIFY(QApplication::focusWidget() != grid);
  QCOMPARE(grid->currentRow(), RowOf(3));
  QCOMPARE(grid->currentColumn(), 3);
  // Qt reports Shift+Tab as the key Backtab with the Shift modifier. It is sent to the control
  // that has the focus now, as the grid no longer has it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), grid);
  QCOMPARE(grid->currentRow(), RowOf(3));
  // Getting the focus back selects no new cell and must not open an editor by itself.
  QVERIFY(!grid->EntryOpen());
}

}  // namespace qalt

QTEST_MAIN(qalt::TestGridEditing)
#include "tst_grid_editing.moc"
