// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ports_command.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/option_reader.h"
#include "serial/port_list.h"

namespace qalt::cli {
namespace {

// Lists the serial ports the system reports, as a JSON array or as one text line per port.
// RunPorts reads its arguments, fetches the list once and either passes it to AsJson or joins each
// port's label with its AdapterIds. An empty list is a success in both forms.
std::string AsJson(const std::vector<DetectedPort>& ports) {
  QJsonArray list;
  for (const DetectedPort& port : ports) {
    // A filled kernelName means that `name` is the by-id link, so "device" takes the kernel's name
    // and "byId" the link. With an empty kernelName, `name` is the device itself and "byId" stays
    // empty.
    list.append(QJsonObject{{"name", port.name},
                            {"description", port.description},
                            {"manufacturer", port.manufacturer},
                            {"device", port.kernelName.isEmpty() ? port.name : port.kernelName},
                            {"byId", port.kernelName.isEmpty() ? QString() : port.name},
                            {"vendorId", port.vendorId},
                            {"productId", port.productId},
                            {"serialNumber", port.serialNumber}});
  }
  return QJsonDocument(list).toJson(QJsonDocument::Indented).toStdString();
}

// ", USB 0403:6001, serial A50285BI": the adapter's IDs where the system knows them.
std::string AdapterIds(const DetectedPort& port) {
  std::string ids;
  // The USB part needs both IDs, so a port with just one of them shows neither; the serial number
  // is added independently.
  if (!port.vendorId.isEmpty() && !port.productId.isEmpty()) {
    ids += ", USB " + (port.vendorId + ":" + port.productId).toStdString();
  }
  if (!port.serialNumber.isEmpty()) ids += ", serial " + port.serialNumber.toStdString();
  return ids;
}

}  // namespace

ExitCode RunPorts(const std::vector<std::string>& args, bool json, std::ostream& out,
                  std::ostream& err) {
  // `json` is this function's own copy and starts with the program-wide setting; the flag here can
  // turn it on but not off.
  OptionReader("ports")
      .Flag("--json", "print the list as JSON", [&json] { json = true; })
      .Read(args, Positionals::kRejected);
  const std::vector<DetectedPort> ports = DetectedPorts();
  if (json) {
    out << AsJson(ports);
    return kExitSuccess;
  }
  for (const DetectedPort& port : ports) {
    out << PortLabel(port).toStdString() << AdapterIds(port) << '\n';
  }
  // Kept off `out`, so a script reading the list sees no lines at all. With --json the empty array
  // has already been printed above, without this message.
  if (ports.empty()) err << "qaltctl: the system reports no serial port\n";
  return kExitSuccess;
}

}  // namespace qalt::cli
