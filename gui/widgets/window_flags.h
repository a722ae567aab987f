// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

namespace qalt {

// A top-level window with a title but no title-bar buttons: it closes only when the program
// hides it.
inline constexpr Qt::WindowFlags kWindowWithoutButtons =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

}  // namespace qalt
