// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProgressBar>
#include <QPushButton>
#include <QSize>
#include <QWidget>

namespace qalt {

// A small window with one 0 to 100 bar, shown, not modal, while a command moves many
// parameters, and a Cancel button that stops it after the exchange in flight.
class ProgressForm : public QWidget {
  Q_OBJECT

 public:
  // `caption` is the English source of the title, shown in the language of the window.
  ProgressForm(const char* caption, QSize clientSize, QSize barSize);

  QProgressBar* ProgressBar1;
  QPushButton* btnCancel;

  // Moves the bar, 0 to 100.
  void SetPosition(int position) { ProgressBar1->setValue(position); }
  // Shows the window for a new job, its bar at 0 and Cancel enabled, over the middle of `owner`
  // and never over its menu.
  void ShowOver(const QWidget& owner);

 signals:
  void CancelRequested();

 protected:
  void changeEvent(QEvent* event) override;
  // Escape is Cancel.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Retranslate();

  const char* caption_;
};

// "Downloading Parameters...": Save reading from the drive.
class TSavePmForm final : public ProgressForm {
  Q_OBJECT

 public:
  TSavePmForm();
};

// "Uploading Parameters...": Open writing to the drive.
class TOpenPmForm final : public ProgressForm {
  Q_OBJECT

 public:
  TOpenPmForm();
};

}  // namespace qalt
