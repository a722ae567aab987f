// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ports_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/option_reader.h"
#include "serial/port_list.h"

namespace qalt::cli {
namespace {

std::string AsJson(const std::vector<DetectedPort>& ports) {
  QJsonArray list;
  for (const DetectedPort& port : ports) {
    list.append(QJsonObject{{"name", port.name},
                            {"description", port.description},
                            {"manufacturer", port.manufacturer}});
  }
  return QJsonDocument(list).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace

ExitCode RunPorts(const std::vector<std::string>& args, bool json, std::ostream& out,
                  std::ostream& err) {
  OptionReader("ports")
      .Flag("--json", "print the list as JSON", [&json] { json = true; })
      .Read(args, Positionals::kRejected);
  const std::vector<DetectedPort> ports = DetectedPorts();
  if (json) {
    out << AsJson(ports);
    return kExitSuccess;
  }
  for (const DetectedPort& port : ports) out << PortLabel(port).toStdString() << '\n';
  if (ports.empty()) err << "qaltctl: the system reports no serial port\n";
  return kExitSuccess;
}

}  // namespace qalt::cli
