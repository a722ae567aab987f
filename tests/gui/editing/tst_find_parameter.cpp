// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <QToolBar>

#include "gui/editing/find_commands.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"

namespace qalt {
namespace {

// Types a query into the find field, as a user does after Ctrl+F, and presses Enter `times`.
void Find(test::GuiRig& rig, const QString& query, int times = 1) {
  rig.MainForm.Action("FindParameter")->trigger();
  QLineEdit* field = rig.MainForm.Finding()->Field();
  // Typed or pasted: QTest types Latin-1 keys only.
  field->selectAll();
  // insert() replaces the selected text, so the query left by an earlier call does not run
  // together with the new one.
  field->insert(query);
  // Each key click is handled before the next is sent, so the caller can check the grid as soon as
  // this returns. From the second Enter on, the unchanged query moves to the next match.
  for (int i = 0; i < times; ++i) QTest::keyClick(field, Qt::Key_Return);
}

// The parameter of the grid's current row, as its number cell shows it.
QString CurrentParameter(test::GuiRig& rig) {
  // Cell() takes the column first and then the row, the reverse of setCurrentCell() on the grid.
  return rig.Cell(0, rig.MainForm.grdPnxxxSheet()->currentRow());
}

}  // namespace

// The simulated drive is model 3 (Pn000 0071): sheets Pn0xx to Pn5xx and Pn7xx.
class TestFindParameter : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs the slot ending in _data first and then calls the test of the same name once per
  // row. The pairing goes by name alone, so rename both together.
  void selectsTheRowSwitchingTabWithItsRead_data();
  void selectsTheRowSwitchingTabWithItsRead();
  void enterAgainGoesToTheNextMatch();
  void parameterTheModelDoesNotShowIsReported_data();
  void parameterTheModelDoesNotShowIsReported();
  void rowIsSelectedAfterAReadThatWasRunning();
  void asksForTheSheetsFirst();
};

void TestFindParameter::selectsTheRowSwitchingTabWithItsRead_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("parameter");
  QTest::addColumn<int>("tab");
  QTest::newRow("number") << "312"
                          << "Pn312" << 3;
  QTest::newRow("Pn number") << "Pn312"
                             << "Pn312" << 3;
  QTest::newRow("English text, any case") << "internal speed 2"
                                          << "Pn305" << 3;
  QTest::newRow("Chinese text") << "內部速度 2"
                                << "Pn305" << 3;
  QTest::newRow("p, blank, number") << "p 312"
                                    << "Pn312" << 3;
  QTest::newRow("full-width, as a Chinese input method types it") << "Ｐｎ３１２"
                                                                  << "Pn312" << 3;
  QTest::newRow("Simplified Chinese text") << "内部速度 2"
                                           << "Pn305" << 3;
  QTest::newRow("on the sheet shown, no read") << "Pn002"
                                               << "Pn002" << 0;
  // Pn6xx is not among this model's sheets, so tabs 0 to 5 hold Pn0xx to Pn5xx and Pn7xx comes
  // next at index 6. A tab index is therefore not always the sheet number.
  QTest::newRow("Pn7xx behind tab 6") << "Pn700"
                                      << "Pn700" << 6;
}

void TestFindParameter::selectsTheRowSwitchingTabWithItsRead() {
  QFETCH(QString, query);
  QFETCH(QString, parameter);
  QFETCH(int, tab);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Counted after the first sheet is on screen, so that only reads caused by the search make a
  // difference below.
  const std::size_t readsBefore = rig.drive.ReadRequests();

  Find(rig, query);

  QCOMPARE(rig.MainForm.ParaTabControl()->TabIndex(), tab);
  QCOMPARE(CurrentParameter(rig), parameter);
  QCOMPARE(rig.MainForm.grdPnxxxSheet()->currentColumn(), 3);
  // A sheet is shown only once it has been read; the one on screen is not read again.
  QCOMPARE(rig.drive.ReadRequests() > readsBefore, tab != 0);
  QVERIFY(rig.MainForm.Finding()->Note().isEmpty());
}

void TestFindParameter::enterAgainGoesToTheNextMatch() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QStringList visited;
  Find(rig, "Internal speed");
  visited << CurrentParameter(rig);
  // Find() has pressed Enter once, and these eight presses make nine visits: the eight matches
  // Pn304 to Pn311, and then Pn304 again.
  for (int i = 0; i < 8; ++i) {
    QTest::keyClick(rig.MainForm.Finding()->Field(), Qt::Key_Return);
    visited << CurrentParameter(rig);
  }
  // Every match in row order, then round to the first again.
  QCOMPARE(visited, (QStringList{"Pn304", "Pn305", "Pn306", "Pn307", "Pn308", "Pn309", "Pn310",
                                 "Pn311", "Pn304"}));
}

void TestFindParameter::parameterTheModelDoesNotShowIsReported_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QString>("note");
  QTest::newRow("sheet of another model")
      << "Pn902"
      << "Pn902 is on sheet Pn9xx, which this drive model does not show.";
  QTest::newRow("Chinese text of another model's sheet")
      << "馬達種類"
      << "No parameter matches \"馬達種類\" on the sheets this drive model shows.";
  QTest::newRow("kept on no sheet") << "Pn303"
                                    << "Pn303 is kept by the drive but shown on no sheet.";
}

void TestFindParameter::parameterTheModelDoesNotShowIsReported() {
  QFETCH(QString, query);
  QFETCH(QString, note);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Row 2 is a known starting place: a search without a result must leave the tab, this row and
  // the read count as they were.
  rig.MainForm.grdPnxxxSheet()->setCurrentCell(2, 3);
  const std::size_t readsBefore = rig.drive.ReadRequests();

  Find(rig, query);

  QCOMPARE(rig.MainForm.Finding()->Note(), note);
  QCOMPARE(rig.MainForm.ParaTabControl()->TabIndex(), 0);
  QCOMPARE(rig.MainForm.grdPnxxxSheet()->currentRow(), 2);
  QCOMPARE(rig.drive.ReadRequests(), readsBefore);
}

void TestFindParameter::rowIsSelectedAfterAReadThatWasRunning() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Enter while the read of the Pn1xx tab, chosen just before, is under way.
  bool pressed = false;
  rig.duringWait = [&] {
    if (pressed) return;
    // Set before the search, because the search starts a read of its own, and a wait in that read
    // can enter this hook again.
    pressed = true;
    Find(rig, "Pn312");
  };
  // Changing the tab starts the read of sheet 1, and the hook runs inside this call. The search
  // made there decides the sheet shown in the end, which is 3 and not 1.
  rig.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(1);
  // The hook refers to a local variable that is destroyed before the rig, so it must not stay
  // installed.
  rig.duringWait = nullptr;

  QVERIFY(pressed);
  QCOMPARE(rig.MainForm.ShownSheet(), std::uint16_t{3});
  QCOMPARE(CurrentParameter(rig), QString("Pn312"));
}

void TestFindParameter::asksForTheSheetsFirst() {
  test::GuiRig rig;
  // Connected only: the parameter settings have not been opened, so the search has no sheets to go
  // through and answers with a note.
  rig.Connect();
  Find(rig, "Pn312");
  QVERIFY(rig.MainForm.Finding()->Bar()->isVisible());
  QCOMPARE(rig.MainForm.Finding()->Note(),
           QString("Parameter > Settings shows the sheets to search."));
}

}  // namespace qalt

// The Q_OBJECT class is defined in this source, so the moc output has to be included after it for
// the program to link.
QTEST_MAIN(qalt::TestFindParameter)
#include "tst_find_parameter.moc"
