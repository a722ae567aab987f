// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace qalt::cli {

// Whether qaltctl's standard error goes to a terminal, where a progress bar can be redrawn.
bool StandardErrorIsTerminal();

// Whether standard error is a terminal that takes the control codes which move the cursor up and
// clear a line (a Windows console is asked to take them first).
bool StandardErrorTakesCursorCodes();

// How many columns the terminal of standard error shows; 80 when it does not say.
int StandardErrorColumns();

}  // namespace qalt::cli
