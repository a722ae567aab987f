// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "catalogue/catalogue.h"
#include "journal/write_record.h"
#include "report/commissioning_report.h"
#include "values/value_store.h"

namespace qalt {

class UserDialogs;

// What a report is made of: the drive's identity and the values read for it, with the writes of
// the connection they were read over, taken when the read ended.
struct ReportReading {
  ReportIdentity identity;
  ValueStore values{CatalogueValueSets()};
  std::vector<WriteRecord> writes;
};

// File > Report...: what the report will hold, a field for the engineer's note, and buttons that
// save it as a PDF or print it. The report is made when a button is pressed, in the window's
// language then. Not modal: the main window stays usable beside it.
class TReportForm final : public QDialog {
  Q_OBJECT

 public:
  TReportForm(UserDialogs& dialogs, const std::int32_t& language, QWidget* parent);

  // The reading the buttons make reports of, from now on.
  void ShowReading(ReportReading reading);
  // The report of the reading with the note as it stands, in the window's language.
  CommissioningReport Report() const;

  // Asks for a file name (".pdf" appended unless it ends in it) and writes the PDF there.
  void SavePdf();
  // Opens the print dialog and prints the report on the printer chosen.
  void Print();

  QLabel* summary;
  QPlainTextEdit* note;
  QPushButton* btnSavePdf;
  QPushButton* btnPrint;
  QPushButton* btnClose;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();

  UserDialogs& dialogs_;
  const std::int32_t& language_;
  ReportReading reading_;
};

}  // namespace qalt
