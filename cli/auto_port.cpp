// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/auto_port.h"

#include <algorithm>

#include "core/usage_error.h"
#include "protocol/network_port.h"
#include "serial/drive_search.h"
#include "serial/port_list.h"

namespace qalt::cli {
namespace {

// Turns a --port list that holds "auto" into the one port whose drive answered, and returns a list
// without it as given. Candidates come from the detected ports, are probed together, and are then
// narrowed to those that answered. One answer gives the result; otherwise ProbeLine words each
// outcome on `err` before an exception ends the call.
std::string ProbeLine(const PortProbe& probe) {
  std::string line = "qaltctl: " + probe.port.toStdString() + ": ";
  switch (probe.outcome) {
    case PortProbe::Outcome::Answered:
      return line + "drive " + probe.identity.model + ", software " + probe.identity.version;
    case PortProbe::Outcome::ProbeOnly:
      return line + "answers the probe but not a read of Pn000 and Pn901";
    case PortProbe::Outcome::NoAnswer:
      return line + "no answer";
    case PortProbe::Outcome::CannotOpen:
      return line + probe.failure.English();
    case PortProbe::Outcome::Stopped:
      break;
  }
  return line + "stopped";
}

}  // namespace

std::vector<std::string> ResolveAutoPort(const std::vector<std::string>& ports, std::ostream& err) {
  if (std::find(ports.begin(), ports.end(), kAutoPort) == ports.end()) return ports;
  // kAutoPort is in the list by now, so a size above 1 means something came with it. This throws
  // before any port is looked for or probed.
  if (ports.size() > 1) {
    throw UsageError("--port auto finds the one drive there is: give no other port with it");
  }
  std::vector<QString> candidates;
  for (const DetectedPort& port : DetectedPorts()) {
    // A device server may serve other drives than the one meant: it is opened only when named.
    if (!IsNetworkPortName(port.name.toStdString())) candidates.push_back(port.name);
  }
  const std::vector<PortProbe> probes = ProbePorts(candidates);
  const std::vector<PortProbe> answered = AnsweredProbes(probes);
  if (answered.size() == 1) {
    err << "qaltctl: the drive answered on " << answered.front().port.toStdString() << '\n';
    return {answered.front().port.toStdString()};
  }
  // With no candidates this prints nothing, and the message below tells that case from ports that
  // stayed silent.
  for (const PortProbe& probe : probes) err << ProbeLine(probe) << '\n';
  if (answered.empty()) {
    throw NoDriveFoundError(candidates.empty() ? "No serial port to look for a drive on"
                                               : "No drive answered on any port");
  }
  throw UsageError(std::to_string(answered.size()) +
                   " drives answered: choose one of them with --port PORT");
}

}  // namespace qalt::cli
