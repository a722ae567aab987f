// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The error box moved to gui/widgets/; tests/gui/parameter_files/tst_frame_sequence.cpp still
// includes it from here and is kept as it is.
#include "gui/widgets/error_report.h"
