// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <cstdint>

namespace qalt {

// The language of the whole window, counted as DisplayLanguage counts the sheet texts'.
inline constexpr std::int32_t kEnglish = 0;
inline constexpr std::int32_t kTraditionalChinese = 1;

// The language a first start takes from the system's locale: Traditional Chinese for any
// Chinese locale, English for every other.
std::int32_t LanguageOfLocale(const QLocale& locale);

// A menu caption as a message names the command: without its mnemonic ("&Open", "開啟(&O)").
QString WithoutMnemonic(QString caption);

// The program's translation and Qt's own, installed in the application while the window speaks
// Chinese. Installing or removing one makes Qt send every window a LanguageChange.
class UiTranslators {
 public:
  UiTranslators() = default;
  UiTranslators(const UiTranslators&) = delete;
  UiTranslators& operator=(const UiTranslators&) = delete;
  ~UiTranslators();

  void Install(std::int32_t language);

 private:
  QTranslator program_;
  QTranslator qtBase_;
  bool installed_ = false;
};

}  // namespace qalt
