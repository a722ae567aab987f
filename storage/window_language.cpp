// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/window_language.h"

#include "storage/app_data.h"

namespace qalt {

// Settles the language a window starts in: WindowLanguage opens the per-user INI settings, and
// SavedDisplayLanguage prefers a known language stored there over the one LanguageOfLocale derives
// from the locale.
std::int32_t LanguageOfLocale(const QLocale& locale) {
  return locale.language() == QLocale::Chinese ? kTraditionalChinese : kEnglish;
}

std::int32_t SavedDisplayLanguage(const QSettings& settings, std::int32_t unchosen) {
  bool isNumber = false;
  const int saved = settings.value(kDisplayLanguageKey).toInt(&isNumber);
  // A missing key makes toInt give 0, which equals kEnglish, so isNumber must be tested too.
  return isNumber && (saved == kEnglish || saved == kTraditionalChinese) ? saved : unchosen;
}

std::int32_t WindowLanguage() {
  const QSettings settings(QSettings::IniFormat, QSettings::UserScope, kSettingsOrganization,
                           kSettingsApplication);
  return SavedDisplayLanguage(settings, LanguageOfLocale(QLocale()));
}

}  // namespace qalt
