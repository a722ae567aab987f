// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/sheet_fill.h"
#include "monitor/monitor_poll.h"

namespace qalt {

class StringGrid;
class ValueStore;

// Never shown: it carries the operations that fill the main window's grid from the store.
class TPmDataForm final : public QWidget {
  Q_OBJECT

 public:
  // `language` is read at every fill: a switch shows at the next one.
  TPmDataForm(const ValueStore& store, const std::int32_t& language, StringGrid& grid);

  // Writes the whole sheet, its columns widened where a text needs it; returns the Value cells that
  // show a text that is no value.
  std::vector<UnreadableValue> FillSheet(std::uint16_t sheet);
  // Writes what a poll of a monitor page read, in the user's decimal notation, its columns widened
  // as the sheet's are; returns the item
  // texts it could not read.
  std::vector<std::string> FillMonitorPage(const MonitorPoll& poll);

 private:
  const ValueStore& store_;
  const std::int32_t& language_;
  StringGrid& grid_;
};

}  // namespace qalt
