// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QSettings>
#include <cstdint>

namespace qalt {

// The window language, the language of the whole window, counted as DisplayLanguage counts the
// sheet texts'.
inline constexpr std::int32_t kEnglish = 0;
inline constexpr std::int32_t kTraditionalChinese = 1;

// Where the preferences keep the window language last chosen in View > Language.
inline constexpr auto kWindowLanguageKey = "view/displayLanguage";

// The language a first start takes from the system's locale: Traditional Chinese for any
// Chinese locale, English for every other.
std::int32_t LanguageOfLocale(const QLocale& locale);

// The language saved in `preferences`; `unchosen` when none was chosen or the saved one is not a
// language.
std::int32_t SavedWindowLanguage(const QSettings& preferences, std::int32_t unchosen);

// The language the window speaks when it starts, as qaltctl takes it: the one last chosen in the
// window, else the system locale's.
std::int32_t WindowLanguage();

}  // namespace qalt
