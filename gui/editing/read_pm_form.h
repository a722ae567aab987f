// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QWidget>

namespace qalt {

// "Reading...": on top of the other windows while a tab change reads its sheet.
class TReadpmForm final : public QWidget {
  Q_OBJECT

 public:
  explicit TReadpmForm(const QString& caption);

  QLabel* Label1;

 protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace qalt
