// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/report/report_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPrinter>
#include <QVBoxLayout>

#include "gui/widgets/error_report.h"
#include "gui/widgets/user_dialogs.h"
#include "gui/widgets/whole_file.h"
#include "printing/report_painter.h"

namespace qalt {
namespace {

// The test ignores case: "drive.PDF" stays as it is, "drive" becomes "drive.pdf" and "drive.txt"
// becomes "drive.txt.pdf".
QString WithPdfExtension(const QString& name) {
  return name.endsWith(".pdf", Qt::CaseInsensitive) ? name : name + ".pdf";
}

std::size_t RowCount(const CommissioningReport& report) {
  std::size_t rows = 0;
  for (const ReportSheet& sheet : report.sheets) rows += sheet.rows.size();
  return rows;
}

}  // namespace

// Retranslate comes last because it sets the text of every widget and reads the note through
// Report(). It works before any reading has arrived, since reading_ starts with default values.
TReportForm::TReportForm(UserDialogs& dialogs, const std::int32_t& language, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), language_(language) {
  setObjectName("ReportForm");
  summary = new QLabel(this);
  summary->setWordWrap(true);
  note = new QPlainTextEdit(this);
  note->setObjectName("ReportNote");
  btnSavePdf = new QPushButton(this);
  btnPrint = new QPushButton(this);
  btnClose = new QPushButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSavePdf);
  buttons->addWidget(btnPrint);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary);
  layout->addWidget(note);
  layout->addLayout(buttons);
  // Guarded takes exceptions from the command, such as a file that cannot be written, to the error
  // dialog.
  connect(btnSavePdf, &QPushButton::clicked, this, Guarded(dialogs_, this, [this] { SavePdf(); }));
  connect(btnPrint, &QPushButton::clicked, this, Guarded(dialogs_, this, [this] { Print(); }));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  resize(520, 320);
  Retranslate();
}

// The summary is built from the reading, so it is made again here. The note is left alone.
void TReportForm::ShowReading(ReportReading reading) {
  reading_ = std::move(reading);
  Retranslate();
}

// Computed afresh on each call and not cached, so a change of note or language shows in the next
// PDF or print without any update step.
CommissioningReport TReportForm::Report() const {
  return MakeCommissioningReport(reading_.identity, reading_.values, reading_.writes, language_,
                                 note->toPlainText().toStdString());
}

void TReportForm::SavePdf() {
  const QString chosen = dialogs_.ChooseFileToSave(this, {tr("PDF documents (*.pdf)"), "*.pdf"});
  if (chosen.isEmpty()) return;
  // The whole PDF is made in memory before the file is touched, so an error while making it leaves
  // an existing file unchanged.
  const QByteArray pdf = ReportPdf(Report());
  WriteWholeFile(WithPdfExtension(chosen),
                 std::string_view(pdf.constData(), std::size_t(pdf.size())));
}

void TReportForm::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(tr("Commissioning report"));
  // False means the user gave up the dialog; nothing is painted and no error is shown.
  if (!dialogs_.ChoosePrinter(this, printer)) return;
  // A result of 0 is taken as a printer that did not start; this is the one failure reported here
  // by hand.
  if (PaintReport(Report(), printer) == 0) {
    dialogs_.ShowError(this, tr("The report could not be printed: the printer did not start."));
  }
}

void TReportForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDialog::changeEvent(event);
}

void TReportForm::Retranslate() {
  setWindowTitle(tr("Commissioning report"));
  note->setPlaceholderText(tr("A note for the report (optional)"));
  btnSavePdf->setText(tr("&Save PDF..."));
  btnPrint->setText(tr("&Print..."));
  btnClose->setText(tr("Close"));
  // Makes the full report just to count from it, so the summary agrees with what the buttons would
  // produce.
  const CommissioningReport report = Report();
  // The first arg() fills %1 and %2 together and each later one the lowest marker left, so the
  // calls must keep this order. Sheets with 10, 20 and 5 rows read as 35 parameters on 3 sheets.
  QString text = tr("The drive on %1, model %2: %3 parameters on %4 sheets; changes made over "
                    "this connection: %5.")
                     .arg(QString::fromStdString(reading_.identity.port),
                          QString::fromStdString(report.identity.modelText))
                     .arg(RowCount(report))
                     .arg(report.sheets.size())
                     .arg(report.changes.size());
  // Each warning adds a line of its own, so one, both or neither can follow the counts.
  if (report.HasUnconfirmedValues()) {
    text += "\n" + tr("Some values were not confirmed by this drive; the report marks them.");
  }
  if (!report.outsideSpeedLimits.empty()) {
    text += "\n" + tr("Some values lie outside the limits that follow Pn904; the report marks "
                      "and lists them.");
  }
  summary->setText(text);
}

}  // namespace qalt
