// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run_summary.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "cli/text_table.h"

namespace qalt::cli {
namespace {

// Turns the port statuses of a run into an aligned table or a JSON object. Both keep the order of
// the ports given, and the JSON takes its overall exit code from WorstExitCode. A model that was
// never read shows as "-" in the table and as null in the JSON.
QJsonArray Lines(const std::vector<std::string>& lines) {
  QJsonArray array;
  for (const std::string& line : lines) array.append(QString::fromStdString(line));
  return array;
}

// Seconds are rounded to milliseconds, so 6.5874 is written as 6.587.
QJsonObject PortJson(const PortStatus& port) {
  return QJsonObject{
      {"port", QString::fromStdString(port.port)},
      {"model", port.model.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(port.model))},
      {"result", QString::fromStdString(port.result)},
      {"exit_code", static_cast<int>(port.code)},
      {"seconds", std::round(port.seconds * 1000) / 1000},
      {"output", Lines(port.output)},
      {"messages", Lines(port.messages)},
  };
}

}  // namespace

// Rounds to whole tenths before splitting, so that the carry is right: 9.96 gives 100 tenths and
// "10.0 s". Expects zero or more seconds.
std::string SecondsText(double seconds) {
  const long tenths = std::lround(seconds * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}

// Relies on more serious codes having higher values. An empty list gives kExitSuccess.
ExitCode WorstExitCode(const std::vector<PortStatus>& ports) {
  ExitCode worst = kExitSuccess;
  for (const PortStatus& port : ports) worst = std::max(worst, port.code);
  return worst;
}

void PrintSummary(const std::vector<PortStatus>& ports, std::ostream& out) {
  std::vector<std::vector<std::string>> rows{{"Port", "Model", "Result", "Time"}};
  for (const PortStatus& port : ports) {
    rows.push_back(
        {port.port, port.model.empty() ? "-" : port.model, port.result, SecondsText(port.seconds)});
  }
  PrintAligned(rows, out);
}

std::string SummaryJson(const std::string& command, const std::vector<PortStatus>& ports) {
  QJsonArray list;
  for (const PortStatus& port : ports) list.append(PortJson(port));
  const QJsonObject summary{{"command", QString::fromStdString(command)},
                            {"exit_code", static_cast<int>(WorstExitCode(ports))},
                            {"ports", list}};
  return QJsonDocument(summary).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace qalt::cli
