// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/parameter_files/progress_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include "gui/widgets/window_flags.h"

namespace qalt {

// Only the pointer to the caption is kept, so the text must live as long as the window; the
// derived classes pass literals. Retranslate may run first, since the initialisers have already
// set both the button and the caption.
ProgressForm::ProgressForm(const char* caption, QSize clientSize, QSize barSize)
    : QWidget(nullptr, kWindowWithoutButtons),
      ProgressBar1(new QProgressBar(this)),
      btnCancel(new QPushButton(this)),
      caption_(caption) {
  Retranslate();
  setFixedSize(clientSize);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(7, 13, barSize.width(), barSize.height());
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  btnCancel->setObjectName("btnCancel");
  // Leaves 7 pixels at the right, like the bar's left margin: with a width of 292 the button runs
  // from 205 to 285.
  btnCancel->setGeometry(clientSize.width() - 87, 48, 80, 26);
  // A click only emits the signal; hiding the window is left to whoever runs the job.
  connect(btnCancel, &QPushButton::clicked, this, &ProgressForm::CancelRequested);
}

void ProgressForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void ProgressForm::Retranslate() {
  setWindowTitle(QCoreApplication::translate("qalt::ProgressForm", caption_));
  btnCancel->setText(tr("Cancel"));
}

void ProgressForm::ShowOver(const QWidget& owner) {
  ProgressBar1->setValue(0);
  btnCancel->setEnabled(true);
  // Both centres are whole pixels: an owner of 1000 by 700 at (100, 100) has its centre at (599,
  // 449), a window of 292 by 84 at (145, 41), giving (454, 408).
  move(owner.geometry().center() - rect().center());
  show();
  raise();
  // The keyboard comes here with the window, on Cancel, so that Escape or Space stops the job.
  activateWindow();
  btnCancel->setFocus(Qt::ActiveWindowFocusReason);
}

void ProgressForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // With Cancel disabled, Escape is swallowed and does nothing.
    if (btnCancel->isEnabled()) btnCancel->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

TSavePmForm::TSavePmForm()
    : ProgressForm(QT_TRANSLATE_NOOP("qalt::ProgressForm", "Downloading Parameters..."),
                   QSize(292, 84), QSize(266, 27)) {
  setObjectName("SavePmForm");
}

TOpenPmForm::TOpenPmForm()
    : ProgressForm(QT_TRANSLATE_NOOP("qalt::ProgressForm", "Uploading Parameters..."),
                   QSize(277, 87), QSize(250, 27)) {
  setObjectName("OpenPmForm");
}

}  // namespace qalt
