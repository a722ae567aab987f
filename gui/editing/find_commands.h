// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolBar>
#include <cstdint>

#include "catalogue/parameter_search.h"

namespace qalt {

class DriveSession;
class SheetTabBar;
class UserDialogs;
struct SharedState;

// What the find field needs of the window that shows the sheets.
class FindCommandsHost {
 public:
  // Puts the field under the grid.
  virtual void AddFindBar(QToolBar* bar) = 0;
  virtual SheetTabBar& Tabs() = 0;
  // The keyboard goes back to the grid.
  virtual void FocusGrid() = 0;
  // Selects the Value cell of a row of the grid and scrolls it into view.
  virtual void SelectValueCell(int row) = 0;
  virtual std::uint16_t ShownSheet() const = 0;

 protected:
  ~FindCommandsHost() = default;
};

// Parameter > Find... (Ctrl+F): a field under the grid that takes a parameter number or part of
// a description in either language. Enter selects the matching row, switching tab, with its read,
// when the row is on another sheet; Enter again goes to the next match.
class FindCommands {
  Q_DECLARE_TR_FUNCTIONS(FindCommands)

 public:
  // What the field uses of the program: the drive's jobs, the mode flags and the drive model,
  // and the window the field sits in, whose error boxes belong to it.
  struct Services {
    DriveSession& session;
    UserDialogs& dialogs;
    QWidget* window;
    const SharedState& state;
  };

  FindCommands(const Services& services, FindCommandsHost& form);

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
  // The captions in the language of the window.
  void Retranslate();

 private:
  void GoTo(const SheetPlace& place);
  void Select(const SheetPlace& place);
  void Say(const QString& text);

  Services services_;
  FindCommandsHost& form_;
  QToolBar* bar_;
  QLabel* label_;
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
