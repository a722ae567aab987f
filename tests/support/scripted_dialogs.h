#pragma once

#include <QStringList>

#include "app/user_dialogs.h"

namespace qalt::test {

// Answers every dialog from a script and records what the program said.
class ScriptedDialogs final : public UserDialogs {
 public:
  QStringList messages;
  QStringList errors;
  // The answers of the file choosers, used in order; an empty or exhausted list cancels.
  QStringList filesToOpen;
  QStringList filesToSave;

  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  void ShowError(QWidget*, const QString& text) override { errors << text; }
  QString ChooseFileToOpen(QWidget*, const FileFilter&) override { return Next(filesToOpen); }
  QString ChooseFileToSave(QWidget*, const FileFilter&) override { return Next(filesToSave); }

 private:
  static QString Next(QStringList& answers) {
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
};

}  // namespace qalt::test
