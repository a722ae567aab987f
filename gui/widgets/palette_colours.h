// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace qalt {

// The red of text that warns (a refused write, a drive that went away): dark on a light
// background and light on a dark one, so that it reads under the system's palette either way.
inline QColor WarningTextColour(const QColor& background) {
  return background.lightness() < 128 ? QColor(255, 128, 128) : QColor(0xc0, 0, 0);
}

// Text on a cell marked amber or pale blue: those marks are light whatever the palette, so their
// text is dark even where the palette's own text is light.
inline QColor TextOnMarkColour() {
  return QColor(Qt::black);
}

}  // namespace qalt
