// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/window_language.h"

#include "storage/app_data.h"

namespace qalt {

// Picks the window's language code: the saved preference when it is a known code, else the one
// that fits the default locale.
std::int32_t LanguageOfLocale(const QLocale& locale) {
  return locale.language() == QLocale::Chinese ? kTraditionalChinese : kEnglish;
}

std::int32_t SavedWindowLanguage(const QSettings& preferences, std::int32_t unchosen) {
  bool isNumber = false;
  const int saved = preferences.value(kWindowLanguageKey).toInt(&isNumber);
  // A missing or non-numeric value converts to 0, which equals kEnglish, so isNumber has to decide
  // first.
  return isNumber && (saved == kEnglish || saved == kTraditionalChinese) ? saved : unchosen;
}

std::int32_t WindowLanguage() {
  const QSettings preferences(QSettings::IniFormat, QSettings::UserScope, kPreferencesOrganization,
                              kPreferencesApplication);
  return SavedWindowLanguage(preferences, LanguageOfLocale(QLocale()));
}

}  // namespace qalt
