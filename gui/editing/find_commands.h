#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolBar>
#include <cstdint>

#include "catalogue/parameter_search.h"

namespace qalt {

class TMainForm;

// Parameter > Find... (Ctrl+F): a field under the grid that takes a parameter number or part of
// a description in either language. Enter selects the matching row, switching tab, with its read,
// when the row is on another sheet; Enter again goes to the next match.
class FindCommands {
 public:
  explicit FindCommands(TMainForm& form);

  // Shows the field, its text selected, with the keyboard in it.
  void Open();
  // Goes to the next row that the field's text names.
  void FindNext();

  QToolBar* Bar() const { return bar_; }
  QLineEdit* Field() const { return field_; }
  // Why the last search selected nothing; empty when it selected a row.
  QString Note() const { return note_->text(); }
  // Selects the Value cell of a parameter when the grid shows its sheet.
  void SelectIfShown(std::uint16_t number);

 private:
  void GoTo(const SheetPlace& place);
  void Select(const SheetPlace& place);
  void Say(const QString& text);

  TMainForm& form_;
  QToolBar* bar_;
  QLineEdit* field_;
  QLabel* note_;
  // The search the next Enter continues, and the model it was made for.
  QString query_;
  std::uint16_t model_ = 0;
  ParameterSearch search_;
  std::size_t next_ = 0;
  // The row to select once the read of its sheet has shown it.
  SheetPlace waiting_;
};

}  // namespace qalt
