#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <cstdint>
#include <functional>

#include "commands/parameter_comparison.h"

namespace qalt {

// The parameters whose values differ between the drive and a parameter file, one row each with
// a checkbox, all unchecked at first; "Write selected to drive" hands the checked ones to its
// owner. Not modal: the main window stays usable beside it.
class TCompareForm final : public QDialog {
  Q_OBJECT

 public:
  enum Column { kChosen = 0, kNumber, kDescription, kUnit, kDrive, kFile, kColumnCount };

  explicit TCompareForm(QWidget* parent);

  // Shows the differences of a comparison with the file `fileName`, descriptions in `language`.
  void ShowComparison(const ParameterComparison& comparison, const QString& fileName,
                      std::int32_t language);
  // The one line that says the drive and the file hold the same values.
  static QString SameValuesText(const QString& fileName, std::size_t compared);

  // Writes the descriptions again in another language; the checks stay.
  void SetLanguage(std::int32_t language);
  // A line under the table: what the last writes did.
  void SetNote(const QString& text) { note_->setText(text); }

  // The file's value texts of the checked rows, hidden by the filter or not.
  ValueTexts CheckedValues() const;
  // Checks or unchecks the row of a parameter, as a click on its box does.
  void SetChecked(std::uint16_t number, bool checked);
  // The numbers of the rows the filter leaves visible, in order.
  std::vector<std::uint16_t> VisibleNumbers() const;

  QLabel* summary;
  QLineEdit* filter;
  QTableWidget* table;
  QPushButton* btnWriteSelected;
  QPushButton* btnClose;

  // Called with CheckedValues() when "Write selected to drive" is pressed.
  std::function<void(const ValueTexts& chosen)> OnWriteSelected;

 private:
  int RowOf(std::uint16_t number) const;
  void ApplyFilter();
  void ShowSelectionCount();

  ParameterComparison comparison_;
  QString fileName_;
  QLabel* note_;
};

}  // namespace qalt
