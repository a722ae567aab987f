// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include <fstream>
#include <set>

#include "cli/file_identity.h"
#include "protocol/network_port.h"
#include "protocol/tmscomm.h"

namespace qalt::cli {
namespace {

// One port a line; blank lines and lines starting with '#' are left out.
std::vector<std::string> PortsListedIn(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw UsageError("cannot read the port list " + file);
  std::vector<std::string> ports;
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t\r");
    // A line of blanks alone has no first character to find. An indented '#' starts a comment too,
    // and '\r' counts as a blank so that files with Windows line ends work.
    if (first == std::string::npos || line[first] == '#') continue;
    const auto last = line.find_last_not_of(" \t\r");
    // For "  COM3 \r" first is 2 and last is 5, so four characters are taken: "COM3".
    ports.push_back(line.substr(first, last - first + 1));
  }
  return ports;
}

// What a port name opens: the COM number's port name, and a path with its symbolic links
// followed, so that two names of one device are seen as one.
std::string DeviceOf(const std::string& port) {
  if (IsNetworkPortName(port)) {
    // Checked whole before anything is opened: a malformed name is a mistake on the command line.
    try {
      ParseNetworkPortName(port);
    } catch (const SerialPortError& error) {
      throw UsageError(error.what());
    }
    // Network names are compared as they are written, so two spellings of one host count as two
    // ports.
    return port;
  }
  const PortAddress address = PortAddressOf(port);
  return FileIdentity(address.comNumber > 0 ? PortNameForComNumber(address.comNumber)
                                            : address.name);
}

std::chrono::milliseconds ParseReplyTimeout(const std::string& text) {
  // Five digits at most keep std::stoi within range. Any other text, such as "", "-5" or "1.5",
  // becomes 0, which is below the shortest timeout, so the one range check below reports both a
  // malformed number and one out of range.
  const bool digitsOnly = !text.empty() && text.size() <= 5 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
  const std::chrono::milliseconds timeout(digitsOnly ? std::stoi(text) : 0);
  if (timeout < kShortestReplyTimeout || timeout > kLongestReplyTimeout) {
    throw UsageError("--reply-timeout takes a whole number of milliseconds from " +
                     std::to_string(kShortestReplyTimeout.count()) + " to " +
                     std::to_string(kLongestReplyTimeout.count()) + ", not \"" + text + "\"");
  }
  return timeout;
}

// Compares devices rather than names, so two names that DeviceOf maps to the same text clash. The
// insertion fails at the second of them, and the message shows that one as the user typed it.
void RefuseDuplicates(const std::vector<std::string>& ports) {
  std::set<std::string> devices;
  for (const std::string& port : ports) {
    if (!devices.insert(DeviceOf(port)).second) {
      throw UsageError("port " + port + " is given twice: each drive needs a port of its own");
    }
  }
}

}  // namespace

// The handlers hold a reference to `into`, which must therefore outlive the returned reader. Ports
// are appended, so --port and --ports-from can be mixed and both add to one list; a reply timeout
// replaces the value before it.
OptionReader CliOptionReader(CliOptions& into) {
  OptionReader reader;
  reader
      .Value("--port", "PORT",
             "the drive's serial line: a COM number (3), a port name (ttyUSB0, COM3), a device "
             "path (/dev/pts/5), a serial device server's port (tcp://HOST:PORT, or "
             "rfc2217://HOST:PORT, which also sets its line to 9600 8N1), \"demo\" for the "
             "built-in simulated drive, or \"auto\" for the "
             "one drive that answers on any port (exits 3 when none does, 2 when several do); "
             "given again for every further drive, all run at once",
             [&into](const std::string& port) { into.ports.push_back(port); })
      .Value("--ports-from", "FILE",
             "the ports of further drives, one a line (blank lines and lines starting with # "
             "are left out)",
             [&into](const std::string& file) {
               // The whole file is read before the first port is added, so a file that cannot be
               // opened leaves the list unchanged.
               for (std::string& port : PortsListedIn(file)) into.ports.push_back(std::move(port));
             })
      .Value("--reply-timeout", "MS",
             "how long to wait for each reply of the drive, in milliseconds, from 150 (the "
             "default) to 5000: more for a drive reached over a slow network",
             [&into](const std::string& text) { into.replyTimeout = ParseReplyTimeout(text); })
      .Flag("--json",
            "print JSON for scripts and line control software: the summary of a run on drives "
            "(on one port too), or the list of ports",
            [&into] { into.json = true; })
      .Flag("--help", "show this text", [&into] { into.help = true; })
      .AlsoSpelled("-h")
      .Flag("--version", "print the version", [&into] { into.version = true; });
  return reader;
}

// Splits the line at the command: "--port 3 read Pn904" gives the port "3", the command "read" and
// the argument "Pn904". What the arguments mean is not checked here.
CliOptions ParseCliOptions(const std::vector<std::string>& args) {
  CliOptions options;
  // Whatever follows the command is the command's own, options included.
  std::vector<std::string> rest = CliOptionReader(options).Read(args, Positionals::kEndOptions);
  // Returns before the checks below, so that --help and --version need no command and are not held
  // up by a port given twice. The command is left empty in that case.
  if (options.help || options.version) return options;
  if (rest.empty()) throw UsageError("no command given");
  // Done once all options are read, so that a port from a list file is also compared with those
  // given by --port.
  RefuseDuplicates(options.ports);
  options.command = rest.front();
  // rest is not empty here, so begin() + 1 is valid; a command that stands alone gets an empty
  // argument list.
  options.arguments.assign(rest.begin() + 1, rest.end());
  return options;
}

}  // namespace qalt::cli
