// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include "gui/history/history_dock.h"
#include "gui/history/write_history.h"
#include "gui/parameter_files/compare_commands.h"
#include "gui/parameter_files/compare_form.h"
#include "support/files.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"

namespace qalt {

// Switches the display language with the window's "English" and "Chinese" actions and compares
// what the user sees with fixed texts: sheet cells, menus, window titles, the history and the
// status bar. Each test builds its own test::GuiRig, which holds the window, a drive, scripted
// dialogs and a preferences folder. The checks follow the trigger directly, without waiting, so a
// switch has to be complete when the action returns. In State.DisplayLanguage 0 is English and 1
// is Chinese.
class TestWindowLanguage : public QObject {
  Q_OBJECT

 private slots:
  void switchRedrawsTheSheetWithoutARead_data();
  void switchRedrawsTheSheetWithoutARead();
  void choiceSurvivesARestart_data();
  void choiceSurvivesARestart();
  void compareWindowFollowsTheSwitch();
  void historyFollowsTheSwitch();
  void firstStartFollowsTheLocale_data();
  void firstStartFollowsTheLocale();
  void windowSwitchesWithTheSheet();
  void everyMenuEntryHasAKeyOfItsOwn_data();
  void everyMenuEntryHasAKeyOfItsOwn();
  void statusMessageFollowsTheSwitch_data();
  void statusMessageFollowsTheSwitch();
  void statusMessageGoneOrReplacedIsNotBroughtBack();
  void connectionStatusFollowsTheSwitch();
};

void TestWindowLanguage::switchRedrawsTheSheetWithoutARead_data() {
  QTest::addColumn<bool>("english");
  QTest::addColumn<int>("sheet");
  QTest::addColumn<QString>("header");
  // For sheet 3 this is the description of parameter 304, for sheet 7 that of the first row below
  // the headers.
  QTest::addColumn<QString>("pn304OrFirstRow");
  QTest::newRow("English, sheet 3") << true << 3 << "Description"
                                    << "Internal speed 1";
  QTest::newRow("Chinese, sheet 3") << false << 3 << "說明"
                                    << "內部速度 1";
  // One text whatever the language: only the headers change.
  QTest::newRow("Chinese, sheet 7") << false << 7 << "說明"
                                    << "Pressure loop active & internal pressure command selection";
}

void TestWindowLanguage::switchRedrawsTheSheetWithoutARead() {
  QFETCH(bool, english);
  QFETCH(int, sheet);
  QFETCH(QString, header);
  QFETCH(QString, pn304OrFirstRow);
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Start from the other language, then switch to the one under test.
  (english ? rig.MainForm.Action("Chinese") : rig.MainForm.Action("English"))->trigger();
  // The helper takes a parameter number, not a sheet: 300 brings up sheet 3 and 700 sheet 7.
  test::ShowSheetOf(rig, std::uint16_t(sheet * 100));
  const int row = sheet == 3 ? test::RowOf(304) : 1;
  const QString value = rig.Cell(3, row);
  // Counted once the sheet is up, so reads made on the way there do not matter.
  const std::size_t readsBefore = rig.drive.ReadRequests();

  (english ? rig.MainForm.Action("English") : rig.MainForm.Action("Chinese"))->trigger();

  // An unchanged count shows that the redraw used the values already held and asked the drive for
  // nothing.
  QCOMPARE(rig.drive.ReadRequests(), readsBefore);
  QCOMPARE(rig.Cell(1, 0), header);
  QCOMPARE(rig.Cell(1, row), pn304OrFirstRow);
  QCOMPARE(rig.Cell(3, row), value);
  QCOMPARE(rig.context.State.DisplayLanguage, english ? 0 : 1);
  // The two actions act as a pair: after a switch the chosen one is checked and the other is not.
  QVERIFY((english ? rig.MainForm.Action("English") : rig.MainForm.Action("Chinese"))->isChecked());
  QVERIFY(
      !(english ? rig.MainForm.Action("Chinese") : rig.MainForm.Action("English"))->isChecked());
}

void TestWindowLanguage::choiceSurvivesARestart_data() {
  QTest::addColumn<int>("language");
  QTest::newRow("English") << 0;
  QTest::newRow("Chinese") << 1;
}

void TestWindowLanguage::choiceSurvivesARestart() {
  QFETCH(int, language);
  test::GuiRig first;
  // The system's language (English in the rig) until a choice is made.
  QCOMPARE(first.context.State.DisplayLanguage, std::int32_t{0});
  (language == 0 ? first.MainForm.Action("English") : first.MainForm.Action("Chinese"))->trigger();

  // A restart is played by a second window on the same preferences folder. The first one still
  // exists at this point, so the choice has to be stored when the action is triggered, not when
  // the window closes.
  test::GuiRig second(first.preferences.Path());

  // Checked before connecting: the language comes from the preferences, not from anything a
  // connection does.
  QCOMPARE(second.context.State.DisplayLanguage, language);
  QVERIFY((language == 0 ? second.MainForm.Action("English") : second.MainForm.Action("Chinese"))
              ->isChecked());
  second.ConnectAndShowParameterSettings();
  QCOMPARE(second.Cell(1, 0), QString(language == 0 ? "Description" : "說明"));
}

void TestWindowLanguage::compareWindowFollowsTheSwitch() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QTemporaryDir folder;
  // The file holds parameter 304 alone, so row 0 of the comparison is that parameter's.
  test::WriteBytes(folder.filePath("speed.qalt"), "P304F448\r\n");
  // Queued before the command is triggered, because the scripted chooser takes its answer from
  // this list.
  rig.dialogs.filesToOpen << folder.filePath("speed.qalt");
  rig.MainForm.Action("CompareWithFile")->trigger();
  // The same form is looked at through both switches: an open comparison has to change its texts
  // in place, without the file being chosen again.
  TCompareForm& form = *rig.MainForm.Comparing()->Form();
  rig.MainForm.Action("Chinese")->trigger();
  QCOMPARE(form.table->item(0, TCompareForm::kDescription)->text(), QString("內部速度 1"));
  QCOMPARE(form.table->horizontalHeaderItem(TCompareForm::kDescription)->text(), QString("說明"));
  rig.MainForm.Action("English")->trigger();
  QCOMPARE(form.table->item(0, TCompareForm::kDescription)->text(), QString("Internal speed 1"));
  QCOMPARE(form.table->horizontalHeaderItem(TCompareForm::kDescription)->text(),
           QString("Description"));
}

void TestWindowLanguage::historyFollowsTheSwitch() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.MainForm.Action("English")->trigger();
  WriteRecord written;
  written.parameter = 304;
  written.after = "F448";
  written.accepted = true;
  written.cause = kCauseEdit;
  // The record goes straight into the history, so no write to the drive is needed to get a row.
  rig.MainForm.History().Add(written);
  const QTableWidget& table = *rig.MainForm.HistoryPanel()->Table();
  QCOMPARE(table.item(0, HistoryDock::kName)->text(), QString("Internal speed 1"));
  rig.MainForm.Action("Chinese")->trigger();
  // The switch has to rewrite the existing row; a count of 2 would mean that it had added the
  // entry again.
  QCOMPARE(table.rowCount(), 1);
  QCOMPARE(table.item(0, HistoryDock::kName)->text(), QString("內部速度 1"));
}

void TestWindowLanguage::firstStartFollowsTheLocale_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("fileMenu");
  QTest::addColumn<QString>("connectTitle");
  // All three Chinese locales expect the same texts, whatever their region. A language that is
  // neither Chinese nor English, such as German, and the plain C locale get English.
  QTest::newRow("zh_TW") << "zh_TW" << 1 << "檔案(&F)"
                         << "連線";
  QTest::newRow("zh_CN") << "zh_CN" << 1 << "檔案(&F)"
                         << "連線";
  QTest::newRow("zh_HK") << "zh_HK" << 1 << "檔案(&F)"
                         << "連線";
  QTest::newRow("en_US") << "en_US" << 0 << "&File"
                         << "Connect";
  QTest::newRow("de_DE") << "de_DE" << 0 << "&File"
                         << "Connect";
  QTest::newRow("C") << "C" << 0 << "&File"
                     << "Connect";
}

void TestWindowLanguage::firstStartFollowsTheLocale() {
  QFETCH(QString, locale);
  QFETCH(int, language);
  QFETCH(QString, fileMenu);
  QFETCH(QString, connectTitle);
  // The locale is handed over at construction, since the first language is settled while the
  // window is being made. No language action is triggered in this test.
  test::GuiRig rig{QLocale(locale)};
  QCOMPARE(rig.context.State.DisplayLanguage, language);
  QVERIFY((language == 0 ? rig.MainForm.Action("English") : rig.MainForm.Action("Chinese"))
              ->isChecked());
  // The menu is found by its object name, which stays "File" while its title is translated.
  QCOMPARE(rig.MainForm.findChild<QMenu*>("File")->title(), fileMenu);
  QCOMPARE(rig.MainForm.CommForm()->windowTitle(), connectTitle);
  rig.ConnectAndShowParameterSettings();
  // The sheet is first drawn after the connection, so this shows that the starting language also
  // reaches content made later.
  QCOMPARE(rig.Cell(1, 0), QString(language == 0 ? "Description" : "說明"));
}

void TestWindowLanguage::windowSwitchesWithTheSheet() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  rig.MainForm.Action("Chinese")->trigger();
  // At once, with no event loop turn in between.
  QCOMPARE(rig.MainForm.findChild<QMenu*>("File")->title(), QString("檔案(&F)"));
  QCOMPARE(rig.MainForm.Action("Open2")->text(), QString("開啟(&O)"));
  QCOMPARE(rig.MainForm.CommForm()->btnConnect->text(), QString("確定"));
  QCOMPARE(rig.MainForm.CommForm()->windowTitle(), QString("連線"));
  // No comparison has been run here: the form's title has to follow the switch even while it has
  // nothing to show.
  QCOMPARE(rig.MainForm.Comparing()->Form()->windowTitle(), QString("與檔案比較"));
  QCOMPARE(rig.Cell(1, 0), QString("說明"));
  // This message is made after the switch, so it has to come out in the new language from the
  // start.
  rig.MainForm.Action("Undo1")->trigger();
  QCOMPARE(rig.MainForm.StatusBar1()->currentMessage(), QString("沒有可復原的動作。"));
  rig.MainForm.Action("Open2")->trigger();  // the chooser is cancelled
  // The scripted dialogs keep the filter they were asked with even when no file is queued, which
  // is how its text can be checked.
  QCOMPARE(rig.dialogs.filters.last(), QString("參數檔 (*.qalt)"));

  rig.MainForm.Action("English")->trigger();
  QCOMPARE(rig.MainForm.findChild<QMenu*>("File")->title(), QString("&File"));
  QCOMPARE(rig.MainForm.CommForm()->btnConnect->text(), QString("OK"));
  QCOMPARE(rig.MainForm.Comparing()->Form()->windowTitle(), QString("Compare with File"));
  QCOMPARE(rig.Cell(1, 0), QString("Description"));
  // Redo rather than Undo, so that the expected text can only come from a new message and not from
  // the earlier one being translated.
  rig.MainForm.Action("Redo1")->trigger();
  QCOMPARE(rig.MainForm.StatusBar1()->currentMessage(), QString("Nothing to redo."));
  rig.MainForm.Action("Open2")->trigger();
  QCOMPARE(rig.dialogs.filters.last(), QString("Text Documents (*.qalt)"));
}

void TestWindowLanguage::statusMessageFollowsTheSwitch_data() {
  QTest::addColumn<bool>("connected");
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("chinese");
  QTest::newRow("nothing to undo") << true << "Undo1"
                                   << "Nothing to undo."
                                   << "沒有可復原的動作。";
  // The command's name inside the message follows the switch too.
  QTest::newRow("command without a drive")
      << false << "Setup_Parameters"
      << "Settings was not started: no drive is connected; File > Connect... chooses one."
      << "未開始「設定」：未連線任何驅動器，請以「檔案 > 連線...」選擇。";
}

void TestWindowLanguage::statusMessageFollowsTheSwitch() {
  QFETCH(bool, connected);
  QFETCH(QString, command);
  QFETCH(QString, english);
  QFETCH(QString, chinese);
  test::GuiRig rig;
  // Connected first in both cases; the row without a drive then gets there by disconnecting.
  rig.ConnectAndShowParameterSettings();
  if (!connected) rig.MainForm.Action("Disconnect1")->trigger();
  // The byte array made by toLatin1 lives until the end of the full statement, so the pointer is
  // valid for the whole call and the trigger.
  rig.MainForm.Action(command.toLatin1().constData())->trigger();
  QCOMPARE(rig.MainForm.StatusBar1()->currentMessage(), english);

  // The command is not run again: the switch itself has to put the message that is still showing
  // into the other language.
  rig.MainForm.Action("Chinese")->trigger();
  QCOMPARE(rig.MainForm.StatusBar1()->currentMessage(), chinese);

  // Going back has to give exactly the first text, with the command's name inside it translated
  // back as well.
  rig.MainForm.Action("English")->trigger();
  QCOMPARE(rig.MainForm.StatusBar1()->currentMessage(), english);
}

void TestWindowLanguage::statusMessageGoneOrReplacedIsNotBroughtBack() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  QStatusBar& bar = *rig.MainForm.StatusBar1();
  rig.MainForm.Action("Undo1")->trigger();
  // Once cleared, the message is over: the switch that follows must leave the bar empty and not
  // show the Undo text again in Chinese.
  bar.clearMessage();
  rig.MainForm.Action("Chinese")->trigger();
  QCOMPARE(bar.currentMessage(), QString());

  rig.MainForm.Action("Redo1")->trigger();
  QCOMPARE(bar.currentMessage(), QString("沒有可重做的動作。"));
  // Put on the bar directly, in place of the Redo message. The switch must see that its own
  // message is no longer the one showing and leave this text alone.
  bar.showMessage("PortOpen=COM1");
  rig.MainForm.Action("English")->trigger();
  QCOMPARE(bar.currentMessage(), QString("PortOpen=COM1"));
}

void TestWindowLanguage::connectionStatusFollowsTheSwitch() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Kept from before the switch, because the text names the port and is compared as a whole.
  const QString open = rig.MainForm.StatusText();
  rig.MainForm.Action("Chinese")->trigger();
  QCOMPARE(rig.MainForm.StatusText(), open);  // the drive's manual's word, in every language

  rig.MainForm.Action("Disconnect1")->trigger();
  // Without a connection the status is ordinary window text, so unlike the open status it is
  // translated.
  QCOMPARE(rig.MainForm.StatusText(), QString("未連線"));
  rig.MainForm.Action("English")->trigger();
  QCOMPARE(rig.MainForm.StatusText(), QString("Not connected"));
}

void TestWindowLanguage::everyMenuEntryHasAKeyOfItsOwn_data() {
  QTest::addColumn<QString>("language");  // the View > Language action
  QTest::newRow("English") << "English";
  QTest::newRow("Chinese") << "Chinese";
}

// Alt and a letter reach every menu, and within it every command: a letter two entries share
// only moves between them.
void TestWindowLanguage::everyMenuEntryHasAKeyOfItsOwn() {
  QFETCH(QString, language);
  test::GuiRig rig;
  rig.MainForm.Action(language.toLatin1().constData())->trigger();
  // Returns the letter after the first '&', in lower case because Alt does not tell cases apart:
  // "&File" and "檔案(&F)" both give 'f'. A text without '&', or with it as the last character,
  // gives a null QChar.
  const auto mnemonic = [](const QString& text) {
    const qsizetype at = text.indexOf('&');
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
  };
  // The first list is the menu bar itself, so the menu titles are checked against each other just
  // as the commands inside one menu are.
  QList<QList<QAction*>> menus{rig.MainForm.menuBar()->actions()};
  for (const QAction* title : rig.MainForm.menuBar()->actions()) {
    if (title->menu() != nullptr) menus << title->menu()->actions();
  }
  for (const QList<QAction*>& entries : menus) {
    // Started anew for each list: the same letter may serve in two different menus, and clashes
    // only within one.
    QSet<QChar> taken;
    for (const QAction* entry : entries) {
      // Separators and hidden entries cannot be chosen, so they need no letter and take none from
      // the others.
      if (entry->isSeparator() || !entry->isVisible()) continue;
      const QChar key = mnemonic(entry->text());
      QVERIFY2(!key.isNull(), qPrintable(entry->text() + " has no key"));
      QVERIFY2(!taken.contains(key), qPrintable(entry->text() + " shares its key"));
      taken.insert(key);
    }
  }
}

}  // namespace qalt

// The tests drive real windows and menus, which need the full application object that QTEST_MAIN
// makes.
QTEST_MAIN(qalt::TestWindowLanguage)
#include "tst_window_language.moc"
