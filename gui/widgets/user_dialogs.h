// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace qalt {

// A file-type filter in the form "Text Documents (*.qalt)|*.qalt": the label before the bar,
// the pattern after it, shown as one entry.
struct FileFilter {
  QString label;
  QString pattern;

  static FileFilter Parse(const QString& filter);
  // The same entry in the form Qt's file dialogs take: "Text Documents (*.qalt)".
  QString ToQtFilter() const;
};

// Every modal box and file chooser of the program goes through here, so tests answer them from
// a script and never block on a modal window.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // A modal message box with an OK button.
  virtual void ShowMessage(QWidget* parent, const QString& text) = 0;
  // The error report: a modal box naming what went wrong.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // The chosen file's path, or an empty text when the user cancelled.
  virtual QString ChooseFileToOpen(QWidget* parent, const FileFilter& filter) = 0;
  virtual QString ChooseFileToSave(QWidget* parent, const FileFilter& filter) = 0;
  // A modal list of `items` under `text`: the index of the one chosen, or -1 when the user
  // cancelled.
  virtual int ChooseOne(QWidget* parent, const QString& text, const QStringList& items) = 0;
  // The print dialog: sets up `printer` as the user chooses; false when the user cancelled.
  virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer) = 0;
  // What to do with changes not saved yet, before they would be lost.
  enum class UnsavedChanges { Save, Discard, Cancel };
  virtual UnsavedChanges AskAboutUnsavedChanges(QWidget* parent, const QString& text) = 0;
  // What to do with a file shown that another program changed on disk meanwhile: read it
  // again, write over it with what the window holds, or neither for now.
  enum class ChangedOnDisk { Reload, Overwrite, Cancel };
  virtual ChangedOnDisk AskAboutFileChangedOnDisk(QWidget* parent, const QString& text) = 0;
  // A question with OK and Cancel before a step the user may not want: true to go on.
  virtual bool AskToGoOn(QWidget* parent, const QString& text) = 0;
};

// The real dialogs.
class QtUserDialogs final : public UserDialogs {
 public:
  void ShowMessage(QWidget* parent, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  QString ChooseFileToOpen(QWidget* parent, const FileFilter& filter) override;
  QString ChooseFileToSave(QWidget* parent, const FileFilter& filter) override;
  int ChooseOne(QWidget* parent, const QString& text, const QStringList& items) override;
  bool ChoosePrinter(QWidget* parent, QPrinter& printer) override;
  UnsavedChanges AskAboutUnsavedChanges(QWidget* parent, const QString& text) override;
  ChangedOnDisk AskAboutFileChangedOnDisk(QWidget* parent, const QString& text) override;
  bool AskToGoOn(QWidget* parent, const QString& text) override;
};

}  // namespace qalt
