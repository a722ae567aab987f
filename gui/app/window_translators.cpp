// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/window_translators.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>

namespace qalt {

// Strips mnemonics from captions and switches the application's translators. Install first takes
// out what it installed before, so repeated calls never stack translators, and the destructor uses
// it with English to withdraw them before they are destroyed.
QString WithoutMnemonic(QString caption) {
  static const QRegularExpression kTrailingMnemonic(QStringLiteral("\\(&.\\)"));
  caption.remove(kTrailingMnemonic);
  return caption.remove(QLatin1Char('&'));
}

WindowTranslators::~WindowTranslators() {
  Install(kEnglish);
}

void WindowTranslators::Install(std::int32_t language) {
  if (installed_) {
    QCoreApplication::removeTranslator(&program_);
    QCoreApplication::removeTranslator(&qtBase_);
    installed_ = false;
  }
  if (language != kTraditionalChinese) return;
  // Built into the program; Qt's own comes with Qt (qt6-translations-l10n) and may be missing.
  if (program_.isEmpty()) (void)program_.load(QStringLiteral(":/translations/qalt_zh_TW.qm"));
  if (qtBase_.isEmpty()) {
    (void)qtBase_.load(QStringLiteral("qtbase_zh_TW"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  }
  // Qt asks the translator installed last first, so the program's own texts go before Qt's.
  QCoreApplication::installTranslator(&qtBase_);
  QCoreApplication::installTranslator(&program_);
  installed_ = true;
}

}  // namespace qalt
