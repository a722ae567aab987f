// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/user_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace qalt {
namespace {

// Puts the program's questions to the user through Qt's modal dialogs and turns Qt's answers into
// the program's own values. Each call returns only once its dialog is closed. A cancelled dialog
// comes back as an empty path, -1, false or a Cancel value. The file choosers pass their
// FileFilter through ToQtFilter first.
const QString kBoxTitle = QStringLiteral("QALT/B");

}  // namespace

FileFilter FileFilter::Parse(const QString& filter) {
  const qsizetype bar = filter.indexOf('|');
  // Without a bar the text serves as both: "*.txt" becomes the entry "*.txt (*.txt)".
  if (bar < 0) return {filter, filter};
  // Splits at the first bar, which neither part keeps; a further bar would stay in the pattern.
  return {filter.left(bar), filter.mid(bar + 1)};
}

QString FileFilter::ToQtFilter() const {
  // Qt reads the patterns from the parentheses of the label; add them when the label has none.
  if (label.contains('(')) return label;
  return label + " (" + pattern + ")";
}

void QtUserDialogs::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, kBoxTitle, text, QMessageBox::Ok);
}

void QtUserDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, kBoxTitle, text, QMessageBox::Ok);
}

QString QtUserDialogs::ChooseFileToOpen(QWidget* parent, const FileFilter& filter) {
  return QFileDialog::getOpenFileName(parent, QString(), QString(), filter.ToQtFilter());
}

int QtUserDialogs::ChooseOne(QWidget* parent, const QString& text, const QStringList& items) {
  bool chosen = false;
  // Starts on the first item and, not being editable, can return only a text from the list.
  const QString item = QInputDialog::getItem(parent, kBoxTitle, text, items, 0, false, &chosen);
  // The dialog returns a text, not a position, so items need distinct texts: of two equal ones the
  // first index is returned.
  return chosen ? static_cast<int>(items.indexOf(item)) : -1;
}

UserDialogs::UnsavedChanges QtUserDialogs::AskAboutUnsavedChanges(QWidget* parent,
                                                                  const QString& text) {
  switch (QMessageBox::warning(parent, kBoxTitle, text,
                               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                               QMessageBox::Save)) {
    case QMessageBox::Save:
      return UnsavedChanges::Save;
    case QMessageBox::Discard:
      return UnsavedChanges::Discard;
    // Escape or closing the box counts as its Cancel button and lands here.
    default:
      return UnsavedChanges::Cancel;
  }
}

UserDialogs::ChangedOnDisk QtUserDialogs::AskAboutFileChangedOnDisk(QWidget* parent,
                                                                    const QString& text) {
  // Built by hand because Reload and Overwrite are not standard buttons.
  QMessageBox box(QMessageBox::Warning, kBoxTitle, text, QMessageBox::NoButton, parent);
  QPushButton* reload = box.addButton(QCoreApplication::translate("qalt::QtUserDialogs", "&Reload"),
                                      QMessageBox::AcceptRole);
  QPushButton* overwrite =
      box.addButton(QCoreApplication::translate("qalt::QtUserDialogs", "&Overwrite"),
                    QMessageBox::DestructiveRole);
  box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(reload);
  box.exec();
  // For buttons added with their own text, the result of exec() does not identify the button, so
  // the pointers are compared. Cancel and Escape match neither and fall through.
  if (box.clickedButton() == reload) return ChangedOnDisk::Reload;
  if (box.clickedButton() == overwrite) return ChangedOnDisk::Overwrite;
  return ChangedOnDisk::Cancel;
}

bool QtUserDialogs::AskToGoOn(QWidget* parent, const QString& text) {
  // Cancel is the default button, so pressing Enter at once does not go on.
  return QMessageBox::warning(parent, kBoxTitle, text, QMessageBox::Ok | QMessageBox::Cancel,
                              QMessageBox::Cancel) == QMessageBox::Ok;
}

QString QtUserDialogs::ChooseFileToSave(QWidget* parent, const FileFilter& filter) {
  // No prompt before replacing a file: the program's own rule for Save.
  return QFileDialog::getSaveFileName(parent, QString(), QString(), filter.ToQtFilter(), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

bool QtUserDialogs::ChoosePrinter(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace qalt
