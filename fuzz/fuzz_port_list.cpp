// SPDX-License-Identifier: GPL-3.0-or-later
// The Connect dialog's port list fed arbitrary ports and typed texts. The input is lines: a byte
// with the number of ports the system reports, then each port's name, description and maker,
// then texts typed into the port box. Every port is listed under a label that starts with its
// name and names its maker; choosing a listed label gives that port; and a port as the program
// remembers it, preselected by its label next time, is the port Connect takes again.
#include <QSet>
#include <QString>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "gui/connection/port_choice.h"
#include "serial/port_list.h"

namespace {

using namespace qalt;

QString FieldText(fuzz::FuzzInput& input) {
  return QString::fromStdString(input.Field('\n'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  std::vector<DetectedPort> detected(input.Byte() % 8);
  for (DetectedPort& port : detected) {
    port.name = FieldText(input);
    port.description = FieldText(input);
    port.manufacturer = FieldText(input);
  }
  std::vector<QString> typed;
  while (!input.Empty()) typed.push_back(FieldText(input));

  for (const DetectedPort& port : detected) {
    const QString label = PortLabel(port);
    if (!label.startsWith(port.name)) std::abort();
    if (!label.contains(port.description)) std::abort();
    if (!label.contains(port.manufacturer, Qt::CaseInsensitive)) std::abort();
  }

  const std::vector<PortChoice> listed = PortChoicesFor(detected);
  if (listed.size() < detected.size()) std::abort();
  QSet<QString> labels{kDemoDriveLabel};
  for (const PortChoice& port : listed) {
    if (ChoosePort(listed, port.label).label != port.label) std::abort();
    labels.insert(port.label);
  }
  const bool labelsUnique = labels.size() == static_cast<qsizetype>(listed.size() + 1);

  for (const QString& text : typed) {
    const PortChoice chosen = ChoosePort(listed, text);
    chosen.JournalName();
    const QString remembered = chosen.Typed();
    // Where two ports share a label, the list cannot tell them apart: the first is taken.
    if (remembered.isEmpty() || !labelsUnique) continue;
    const QString preselected = LabelOf(listed, remembered);
    if (ChoosePort(listed, preselected).Typed() != remembered) std::abort();
  }
  return 0;
}
