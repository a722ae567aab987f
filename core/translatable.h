// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks a fixed English text of the core that the window program shows in the user's language:
// QALT_TRANSLATABLE("CoreText", "Please restart the driver"). The core keeps and returns the
// English text; the window looks each paragraph of a message up under the context "CoreText"
// (gui/widgets/core_text.h), and lupdate collects it as it collects QT_TRANSLATE_NOOP.
#define QALT_TRANSLATABLE(context, text) text
