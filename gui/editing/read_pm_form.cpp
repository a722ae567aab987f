// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editing/read_pm_form.h"

#include <QEvent>

#include "gui/widgets/window_flags.h"

namespace qalt {

// Builds a fixed 200 by 60 window without a parent, filled by one centred label that follows the
// window language.
TReadpmForm::TReadpmForm(const QString& caption)
    : QWidget(nullptr, kWindowWithoutButtons | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(tr("Reading..."), this)) {
  setObjectName("ReadpmForm");
  setWindowTitle(caption);
  setFixedSize(200, 60);  // a single border: not resizable
  Label1->setObjectName("Label1");
  Label1->setGeometry(0, 0, 200, 60);
  Label1->setAlignment(Qt::AlignCenter);
}

void TReadpmForm::changeEvent(QEvent* event) {
  // The constructor translated the text only once. The title is the caller's caption and is not
  // touched here.
  if (event->type() == QEvent::LanguageChange) Label1->setText(tr("Reading..."));
  QWidget::changeEvent(event);
}

}  // namespace qalt
