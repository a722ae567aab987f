// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/command_line.h"

namespace qalt {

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

}  // namespace qalt
