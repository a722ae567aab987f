// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QDockWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QTableWidget>
#include <cstdint>

#include "journal/write_record.h"

namespace qalt {

class UserDialogs;
class WriteHistory;

// View > History: this connection's writes, newest first, with the parameters' names and units
// from the catalogue, and an export of them as comma-separated values.
class HistoryDock final : public QDockWidget {
  Q_OBJECT

 public:
  enum Column { kTime, kParameter, kName, kBefore, kAfter, kUnit, kResult, kCause, kColumnCount };

  HistoryDock(WriteHistory& history, const std::int32_t& language, UserDialogs& dialogs,
              QWidget* parent = nullptr);

  // Docks a hidden one at the bottom of `window`, shown and hidden with the check of `menuItem`.
  static HistoryDock* AddTo(QMainWindow& window, QAction& menuItem, WriteHistory& history,
                            const std::int32_t& language, UserDialogs& dialogs);

  // Writes this connection's writes, oldest first, to a file the user chooses.
  void ExportCsv();

  // Writes every row again: after a change of the window language, in the new one.
  void ShowAll();

  QTableWidget* Table() const { return table_; }
  QPushButton* ExportButton() const { return export_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The title, headers and button in the language of the window.
  void Retranslate();
  void Prepend(const WriteRecord& record);

  WriteHistory& history_;
  const std::int32_t& language_;
  UserDialogs& dialogs_;
  QTableWidget* table_;
  QPushButton* export_;
};

}  // namespace qalt
