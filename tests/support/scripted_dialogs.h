// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPrinter>
#include <QStringList>
#include <functional>

#include "gui/widgets/user_dialogs.h"

namespace qalt::test {

// Answers every dialog from a script and records what the program said.
class ScriptedDialogs final : public UserDialogs {
 public:
  QStringList messages;
  QStringList errors;
  // The answers of the file choosers, used in order; an empty or exhausted list cancels.
  QStringList filesToOpen;
  QStringList filesToSave;
  // The answers of the lists to choose from, used in order: an index, or -1 to cancel; an
  // exhausted list cancels. What each list offered is kept in `offered`.
  QList<int> choices;
  QList<QStringList> offered;
  // The print dialog's answers, used in order: a PDF file the printer writes to, or an empty
  // text to cancel; an exhausted list cancels. Each shown adds one to `printDialogs`.
  QStringList printToFiles;
  int printDialogs = 0;
  // The answers about unsaved changes, used in order; an exhausted list cancels. What each
  // question said is kept in `asked`.
  QList<UnsavedChanges> unsavedAnswers;
  QStringList asked;
  // The answers about a file changed on disk, used in order; an exhausted list cancels. What
  // each question said is kept in `askedAboutDisk`.
  QList<ChangedOnDisk> diskAnswers;
  QStringList askedAboutDisk;
  // The answers of the OK or Cancel questions, used in order; an exhausted list cancels. What
  // each question said is kept in `askedToGoOn`.
  QList<bool> goOnAnswers;
  QStringList askedToGoOn;
  // Runs while a file chooser is up, as the event loop of a modal dialog would.
  std::function<void()> whileChoosing;

  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  void ShowError(QWidget*, const QString& text) override { errors << text; }
  // The filter of every file chooser shown, as Qt's dialog shows it.
  QStringList filters;

  QString ChooseFileToOpen(QWidget*, const FileFilter& filter) override {
    filters << filter.ToQtFilter();
    return Next(filesToOpen);
  }
  QString ChooseFileToSave(QWidget*, const FileFilter& filter) override {
    filters << filter.ToQtFilter();
    return Next(filesToSave);
  }
  int ChooseOne(QWidget*, const QString&, const QStringList& items) override {
    offered << items;
    return choices.isEmpty() ? -1 : choices.takeFirst();
  }
  UnsavedChanges AskAboutUnsavedChanges(QWidget*, const QString& text) override {
    asked << text;
    return unsavedAnswers.isEmpty() ? UnsavedChanges::Cancel : unsavedAnswers.takeFirst();
  }

  ChangedOnDisk AskAboutFileChangedOnDisk(QWidget*, const QString& text) override {
    askedAboutDisk << text;
    return diskAnswers.isEmpty() ? ChangedOnDisk::Cancel : diskAnswers.takeFirst();
  }

  bool AskToGoOn(QWidget*, const QString& text) override {
    askedToGoOn << text;
    return !goOnAnswers.isEmpty() && goOnAnswers.takeFirst();
  }

  bool ChoosePrinter(QWidget*, QPrinter& printer) override {
    ++printDialogs;
    const QString file = printToFiles.isEmpty() ? QString() : printToFiles.takeFirst();
    if (file.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
  }

 private:
  QString Next(QStringList& answers) {
    if (whileChoosing) whileChoosing();
    return answers.isEmpty() ? QString() : answers.takeFirst();
  }
};

}  // namespace qalt::test
