#include "cli/cli_options.h"

namespace qalt::cli {

const char* UsageText() {
  return "Usage: qaltctl [--port PORT] COMMAND [ARGUMENTS]\n"
         "\n"
         "Talks to a QALT/B servo drive over a serial line.\n"
         "\n"
         "Commands:\n"
         "  probe                   connect as the program does; prints \"connected\"\n"
         "  read PnNNN...           print each parameter's value text, one \"PnNNN VVVV\" per "
         "line\n"
         "  write PnNNN VVVV        write a value text (four hexadecimal digits)\n"
         "  set PnNNN VALUE         check VALUE as the grid does (2000, -5, 1-7-1, 12-1) and\n"
         "                          write it; out of range exits 1\n"
         "  monitor [--page motor|pulse|advance] [--count N] [--interval MS] [--csv]\n"
         "                          poll a monitor page every 200 ms (or MS) and print a line\n"
         "                          per tick, until N ticks or Ctrl+C\n"
         "  show [FILE] [--sheet N] [--lang en|zh] [--format text|tsv]\n"
         "                          print sheets as the program shows them, with the values of\n"
         "                          a parameter file or, without FILE, read from the drive:\n"
         "                          every sheet of the drive model, or sheet N\n"
         "  save FILE               read the drive's 311 parameters into a parameter file (.qalt\n"
         "                          is appended unless FILE ends in it)\n"
         "  load FILE               write a parameter file's values to the drive; the whole\n"
         "                          file is checked first, a refused write stops and exits 1\n"
         "  diff FILE               print \"PnNNN file=XXXX drive=YYYY\" for every parameter\n"
         "                          load would write whose value differs; exits 1 if any\n"
         "  diff FILE1 FILE2        the same comparison between two files, without a drive\n"
         "\n"
         "PORT is a COM number (3), a port name (ttyUSB0, COM3), a device path (/dev/pts/5),\n"
         "or \"demo\" for the built-in simulated drive.\n"
         "\n"
         "Exit codes: 0 success; 1 refused by the drive, out of range, or differences found;\n"
         "2 usage error, or a file that cannot be read or written or is not a parameter file;\n"
         "3 port error, drive not responding, or a garbled reply from the drive.\n";
}

CliOptions ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  std::size_t at = 0;
  for (; at < args.size(); ++at) {
    const std::string& arg = args[at];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--port") {
      if (at + 1 == args.size()) throw UsageError("--port needs a port");
      options.port = args[++at];
    } else if (arg.rfind("--port=", 0) == 0) {
      options.port = arg.substr(7);
    } else if (arg.rfind("--", 0) == 0) {
      throw UsageError("unknown option " + arg);
    } else {
      break;
    }
  }
  if (options.help) return options;
  if (at == args.size()) throw UsageError("no command given");
  options.command = args[at];
  options.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(at) + 1, args.end());
  return options;
}

}  // namespace qalt::cli
