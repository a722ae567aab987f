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

class AppContext;
class DriveSession;
class StringGrid;
class TabControl;
class UserDialogs;

// What the find field needs of the window that shows the sheets.
class FindCommandsHost {
 public:
  virtual AppContext& Context() = 0;
  virtual DriveSession& Session() = 0;
  virtual UserDialogs& Dialogs() = 0;
  // The window the field sits in, under the grid; the error boxes belong to it.
  virtual QWidget* DialogParent() = 0;
  virtual void AddFindBar(QToolBar* bar) = 0;
  virtual TabControl* ParaTabControl() const = 0;
  virtual StringGrid* grdPnxxxSheet() const = 0;
  virtual std::uint16_t SheetOfTab() const = 0;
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
  explicit FindCommands(FindCommandsHost& form);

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
