// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <string>
#include <string_view>

#include "core/core_message.h"

namespace qalt {

// A message of the core in the language of the window. Its pattern is translated under the
// context "CoreText" and filled with its arguments, each shown in the window's language in turn;
// a verbatim text (a name, a number, the system's reason for a failure) shows as it is.
QString CoreText(const CoreMessage& message);

// A plain text of the core (an exception's text, a returned message): each paragraph the core
// marked with QALT_TRANSLATABLE is translated, the rest shows as the core wrote it.
QString CoreText(const std::string& message);

// One fixed text of the core marked with QALT_TRANSLATABLE (a monitor row's name, a header), in
// the language of the window; an unmarked one ("RPM") shows as it is.
QString CoreText(std::string_view marked);

// The text of an exception in the language of the window: a CoreError by its message, any other
// by its text.
QString CoreText(const std::exception& error);

}  // namespace qalt
