// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace qalt {

// What qalt's command line asks for before any window exists. Only --help (-h) and --version are
// the program's own; every other argument is left to Qt (-platform NAME, -style NAME, ...).
enum class StartRequest { kRunProgram, kShowHelp, kShowVersion };

// Reads the arguments after the program name; a lone "--" ends what is read.
StartRequest ReadStartRequest(const std::vector<std::string>& arguments);

// The text `qalt --help` prints.
std::string QaltUsage();

// What tells Qt where to open its windows, read from the environment before the application
// object exists.
struct DisplaySetting {
  std::string platform;        // QT_QPA_PLATFORM
  std::string display;         // DISPLAY, the X11 display
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string sessionType;     // XDG_SESSION_TYPE
};

// The one line qalt prints on standard error when it surely cannot open a window, or empty when
// Qt may well open one. Qt aborts the program when its platform plugin cannot connect and offers
// no probe that does not, so only the sure case counts: X11 (named, or Qt's choice on Linux when
// none is named) without a display to connect to. Any other platform is left to Qt.
std::string MissingDisplayMessage(const std::vector<std::string>& arguments,
                                  const DisplaySetting& setting);

}  // namespace qalt
