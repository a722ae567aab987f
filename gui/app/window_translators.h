// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTranslator>
#include <cstdint>

#include "storage/window_language.h"

namespace qalt {

// A menu caption as a message names the command: without its mnemonic ("&Open", "開啟(&O)").
QString WithoutMnemonic(QString caption);

// The program's translation and Qt's own, installed in the application while the window speaks
// Chinese. Installing or removing one makes Qt send every window a LanguageChange.
class WindowTranslators {
 public:
  WindowTranslators() = default;
  WindowTranslators(const WindowTranslators&) = delete;
  WindowTranslators& operator=(const WindowTranslators&) = delete;
  ~WindowTranslators();

  void Install(std::int32_t language);

 private:
  QTranslator program_;
  QTranslator qtBase_;
  bool installed_ = false;
};

}  // namespace qalt
