// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/command_line.h"

namespace qalt {
namespace {

// Qt takes its own options with one dash or two.
bool IsQtOption(const std::string& argument, const std::string& name) {
  return argument == "-" + name || argument == "--" + name;
}

}  // namespace

StartRequest ReadStartRequest(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") return StartRequest::kShowHelp;
    if (argument == "--version") return StartRequest::kShowVersion;
  }
  return StartRequest::kRunProgram;
}

std::string QaltUsage() {
  return "Usage: qalt [--help] [--version] [QT OPTIONS]\n"
         "Sets up and watches a QALT/B servo drive over a serial line. Starts with the Connect\n"
         "dialog: pick a serial port, or \"Demo drive\" for a simulated drive.\n"
         "\n"
         "Options:\n"
         "  --help, -h              show this text\n"
         "  --version               print the version\n"
         "\n"
         "Every other option goes to Qt, for example -platform NAME (xcb, wayland, offscreen)\n"
         "or -style NAME.\n";
}

std::string MissingDisplayMessage(const std::vector<std::string>& arguments,
                                  const DisplaySetting& setting) {
  std::string platform = setting.platform;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // An X11 display named on the command line is left to Qt to try.
    if (IsQtOption(arguments[i], "display")) return {};
    if (IsQtOption(arguments[i], "platform") && i + 1 < arguments.size()) {
      platform = arguments[i + 1];
    }
  }
  if (platform == "xcb") {
    if (!setting.display.empty()) return {};
    return "qalt: cannot open a display: the platform xcb needs DISPLAY, which is not set; set "
           "DISPLAY, or QT_QPA_PLATFORM=offscreen to run without a display\n";
  }
  // Any other platform named, a list of them or one with options, may work without either.
  if (!platform.empty()) return {};
  // Qt's own choice: Wayland in a Wayland session (its socket has a default name), else X11.
  if (!setting.display.empty() || !setting.waylandDisplay.empty()) return {};
  if (setting.sessionType == "wayland") return {};
  return "qalt: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set; set one, or "
         "QT_QPA_PLATFORM=offscreen to run without a display\n";
}

}  // namespace qalt
