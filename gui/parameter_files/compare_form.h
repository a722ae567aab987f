// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdint>
#include <functional>

#include "operations/selected_writes.h"
#include "parameter_files/parameter_comparison.h"

namespace qalt {

// The parameters whose values differ between the drive and a parameter file, one row each with
// a checkbox, all unchecked at first; "Write 2 selected to drive" hands the rows that are checked
// and visible to its owner: a row the filter hides is never written, since the user cannot see
// it is checked. Not modal: the main window stays usable beside it.
class TCompareForm final : public QDialog {
  Q_OBJECT

 public:
  enum Column { kChosen = 0, kNumber, kDescription, kUnit, kDrive, kFile, kColumnCount };

  explicit TCompareForm(QWidget* parent);

  // Shows the differences of a comparison with the file `fileName`, descriptions in `language`.
  void ShowComparison(const ParameterComparison& comparison, const QString& fileName,
                      std::int32_t language);
  // Shows the differences between two parameter files: `firstName` in the place of the drive.
  // Nothing can be written from it: the boxes and the write button are not shown.
  void ShowFileComparison(const ParameterComparison& comparison, const QString& firstName,
                          const QString& secondName, std::int32_t language);
  // Whether the comparison shown is one of two files.
  bool ComparesFiles() const { return !firstFileName_.isEmpty(); }
  // The one line that says the drive and the file hold the same values.
  static QString SameValuesText(const QString& fileName, std::size_t compared);
  // The one line that says two files hold the same values.
  static QString SameFilesText(const QString& firstName, const QString& secondName,
                               std::size_t compared);

  // Writes the descriptions again in another language; the checks stay.
  void SetLanguage(std::int32_t language);
  // A line under the table: what the last writes did.
  void SetNote(const QString& text) { note_->setText(text); }
  // A comparison read from an earlier connection may not be the drive's: while stale, the note
  // says so and nothing can be written. A new comparison shown clears it.
  void SetStale(bool stale);

  // The rows that are checked and visible: the drive's value text the comparison showed, and the
  // file's to write.
  ChosenWrites Chosen() const;
  // Checks or unchecks the row of a parameter, as a click on its box does.
  void SetChecked(std::uint16_t number, bool checked);
  // The numbers of the rows the filter leaves visible, in order.
  std::vector<std::uint16_t> VisibleNumbers() const;

  QLabel* summary;
  QLineEdit* filter;
  QTableWidget* table;
  QPushButton* btnWriteSelected;
  QPushButton* btnClose;

  // Called with Chosen() when the write button is pressed.
  std::function<void(const ChosenWrites& chosen)> OnWriteSelected;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Retranslate();
  static QString StaleNote();
  int RowOf(std::uint16_t number) const;
  void ApplyFilter();
  void ShowSelectionCount();

  // Fills the table; the boxes are shown for a comparison with the drive only.
  void ShowRows(const ParameterComparison& comparison);
  // The summary of a comparison of two files.
  void ShowFilesSummary();

  ParameterComparison comparison_;
  QString fileName_;
  // The file in the place of the drive, for a comparison of two files; empty otherwise.
  QString firstFileName_;
  QLabel* note_;
  bool stale_ = false;
  std::int32_t language_ = 0;
};

}  // namespace qalt
