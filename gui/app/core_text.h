// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

namespace qalt {

// A message of the core (an exception's text, a returned message) in the language of the window:
// each paragraph the core marked with QALT_TRANSLATABLE is translated, the rest shows as the core
// wrote it.
QString CoreText(const std::string& message);

}  // namespace qalt
