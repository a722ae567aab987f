// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/core_text.h"

#include <QCoreApplication>
#include <QStringList>

namespace qalt {

// Splits at blank lines and looks up each paragraph separately, so one without a translation stays
// as written while the others are translated.
QString CoreText(const std::string& message) {
  QStringList paragraphs = QString::fromStdString(message).split(QStringLiteral("\n\n"));
  for (QString& paragraph : paragraphs) {
    paragraph = QCoreApplication::translate("CoreText", paragraph.toUtf8().constData());
  }
  return paragraphs.join(QStringLiteral("\n\n"));
}

}  // namespace qalt
