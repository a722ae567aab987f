// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gui/history/write_history.h"
#include "gui/report/report_commands.h"
#include "gui/report/report_form.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"
#include "support/pdf_text.h"

namespace qalt {

// File > Report... against the simulated drive: the read as a job of the session, the report
// window, its PDF and its print, and the changes of this connection only.
class TestReportCommands : public QObject {
  Q_OBJECT

 private slots:
  void reportHoldsTheSheetsTheNoteAndTheChanges();
  void printGoesThroughTheDialogsAndCancelPrintsNothing();
  void changesOfAnEarlierConnectionAreLeftOut();
  void garbledReplyIsReportedAsNotConfirmed();
  void speedsOverALoweredPn904AreMarked();

 private:
  // Shared by the test functions of this object, so each PDF needs a name of its own here:
  // axis2.pdf and printed.pdf.
  QTemporaryDir folder_;
};

namespace {

// The form is fetched as soon as the trigger returns, so the read has to be over by then. It may
// come back null, which is why callers verify it before they use it.
TReportForm* ReadReport(test::GuiRig& rig) {
  rig.MainForm.Action("Report1")->trigger();
  return rig.MainForm.Reporting()->Form();
}

}  // namespace

void TestReportCommands::reportHoldsTheSheetsTheNoteAndTheChanges() {
  // Skipped before the rig is built: without these tools the PDF's text cannot be read back.
  if (!test::HavePdfTools()) QSKIP("poppler-utils is missing");
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 100);
  // The one entry of this connection, which the summary must count as 1 and the PDF must list.
  QVERIFY(test::EnterValue(rig, 100, "321"));
  TReportForm* form = ReadReport(rig);
  QVERIFY(form);
  QVERIFY(form->isVisible());
  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY2(form->summary->text().contains("changes made over this connection: 1."),
           qPrintable(form->summary->text()));
  form->note->setPlainText("Gains tuned for axis 2");
  const QString chosen = folder_.filePath("axis2");  // .pdf is added
  rig.dialogs.filesToSave << chosen;
  form->btnSavePdf->click();
  QVERIFY2(rig.dialogs.errors.isEmpty(), qPrintable(rig.dialogs.errors.join('\n')));
  QCOMPARE(rig.dialogs.filters.last(), QString("PDF documents (*.pdf)"));
  const QString text = test::PdfText(chosen + ".pdf");
  QVERIFY(text.contains("Gains tuned for axis 2"));
  QVERIFY(text.contains("Changes made over this connection"));
  // The leading space keeps a longer number that ends in these digits, such as 1321, from passing
  // for the new value.
  const QStringList change = test::LinesWith(text, " 321");
  QVERIFY2(!change.isEmpty(), qPrintable(text));
  QVERIFY(text.contains("Pn988") || text.contains("Pn5"));
  QVERIFY(!text.contains("has not confirmed"));
}

void TestReportCommands::printGoesThroughTheDialogsAndCancelPrintsNothing() {
  if (!test::HavePdfTools()) QSKIP("poppler-utils is missing");
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  TReportForm* form = ReadReport(rig);
  QVERIFY(form);
  const QString printed = folder_.filePath("printed.pdf");
  // Answers for the two print dialogs, in order: the null name cancels the first click, the second
  // click prints into the file.
  rig.dialogs.printToFiles << QString() << printed;
  form->btnPrint->click();  // cancelled
  // The cancelled click counts too, which shows that the dialog did open and that the absent file
  // is due to the cancel.
  QCOMPARE(rig.dialogs.printDialogs, 1);
  QVERIFY(!QFile::exists(printed));
  form->btnPrint->click();
  QCOMPARE(rig.dialogs.printDialogs, 2);
  QVERIFY(rig.dialogs.errors.isEmpty());
  QVERIFY(test::PdfPageCount(printed) > 1);
  QVERIFY(test::PdfText(printed).contains("Commissioning report"));
}

void TestReportCommands::changesOfAnEarlierConnectionAreLeftOut() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  test::ShowSheetOf(rig, 100);
  QVERIFY(test::EnterValue(rig, 100, "321"));
  // The same port opened again: maybe another drive, whose report has no change yet.
  rig.MainForm.Action("Connect1")->trigger();
  rig.MainForm.CommForm()->btnConnect->click();
  QVERIFY(rig.MainForm.History().Records().empty());
  TReportForm* form = ReadReport(rig);
  QVERIFY(form);
  // Checked apart from the history above: the report must not bring the 321 back from anywhere
  // else.
  QVERIFY(form->Report().changes.empty());
  QVERIFY(!form->Report().HasUnconfirmedValues());
}

void TestReportCommands::garbledReplyIsReportedAsNotConfirmed() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // G is no hexadecimal digit, so this reply has the length of a value but cannot be read as one.
  rig.drive.SetValueText(102, "0G12");
  TReportForm* form = ReadReport(rig);
  QVERIFY(form);
  // One bad reply does not end the read: the report is still made, and the doubt is told in its
  // summary and its row.
  QVERIFY(rig.dialogs.errors.isEmpty());
  const CommissioningReport report = form->Report();
  QVERIFY(report.HasUnconfirmedValues());
  QVERIFY(form->summary->text().contains("not confirmed"));
  // Sheet 1, row 2 is Pn102 by position; the number is compared first, so a shifted row shows up
  // as such. The reference points into the local copy of the report, which must outlive it.
  const ReportRow& pn102 = report.sheets[1].rows[2];
  QCOMPARE(pn102.number, std::string("Pn102"));
  // The row keeps the drive's own characters rather than a blank or a converted number.
  QCOMPARE(pn102.value, std::string("0G12"));
  QCOMPARE(pn102.source, ReportValueSource::Unconfirmed);
}

// The drive's Pn904 lowered below its speeds of 3000 (Pn311, Pn406, and Pn407 the other way).
void TestReportCommands::speedsOverALoweredPn904AreMarked() {
  test::GuiRig rig;
  rig.ConnectAndShowParameterSettings();
  // Hexadecimal 07D0 is 7 * 256 + 13 * 16 = 2000. It is set in the drive after connecting, so only
  // a fresh read by the report can find it.
  rig.drive.SetValueText(904, "07D0");
  TReportForm* form = ReadReport(rig);
  QVERIFY(form);
  QVERIFY(rig.dialogs.errors.isEmpty());
  const CommissioningReport report = form->Report();
  // The limit applies both ways: 3000 is over the Max of 2000, and -3000 is under the Min of
  // -2000.
  QVERIFY2(QString::fromStdString(report.outsideSpeedLimits)
               .contains("Pn311 3000 (Max 2000), Pn406 3000 (Max 2000), Pn407 -3000 (Min -2000)"),
           report.outsideSpeedLimits.c_str());
  QVERIFY2(form->summary->text().contains("outside the limits that follow Pn904"),
           qPrintable(form->summary->text()));
}

}  // namespace qalt

QTEST_MAIN(qalt::TestReportCommands)
#include "tst_report_commands.moc"
