// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/history/history_dock.h"

#include <QEvent>
#include <QHeaderView>
#include <QVBoxLayout>
#include <exception>
#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/sheet_fill.h"
#include "gui/history/write_history.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/palette_colours.h"
#include "gui/widgets/user_dialogs.h"
#include "gui/widgets/whole_file.h"
#include "journal/journal_line.h"
#include "values/parameter_number.h"

namespace qalt {

// Lists the writes kept by WriteHistory in a table and exports them as CSV. The records run oldest
// first and Prepend puts each one into row 0, so ShowAll and the Added signal both end with the
// newest on top. The cells are copies of text: the catalogue names follow language_, which is read
// when a row is made, so existing rows keep their names until ShowAll runs. The history, the
// language and the dialogs are held by reference and have to outlive the dock.
HistoryDock::HistoryDock(WriteHistory& history, const std::int32_t& language, UserDialogs& dialogs,
                         QWidget* parent)
    : QDockWidget(parent), history_(history), language_(language), dialogs_(dialogs) {
  setObjectName("HistoryDock");
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(2, 2, 2, 2);
  table_ = new QTableWidget(0, kColumnCount);
  table_->setObjectName("HistoryTable");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Up and Down go through the writes; Tab goes on to Export.
  table_->setTabKeyNavigation(false);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  export_ = new QPushButton;
  export_->setObjectName("HistoryExport");
  layout->addWidget(table_);
  layout->addWidget(export_, 0, Qt::AlignRight);
  setWidget(body);
  // Gives the title, headers and button their first texts, so the table and the button have to
  // exist by now.
  Retranslate();

  connect(export_, &QPushButton::clicked, this, [this] {
    // Qt does not support exceptions that leave a slot, so a failed export has to end here as a
    // message.
    try {
      ExportCsv();
    } catch (const std::exception& error) {
      dialogs_.ShowError(this, CoreText(error));
    }
  });
  connect(&history_, &WriteHistory::Added, this, &HistoryDock::Prepend);
  connect(&history_, &WriteHistory::Cleared, this, [this] { table_->setRowCount(0); });
  // The history may already hold records from before the signals were connected.
  ShowAll();
}

void HistoryDock::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDockWidget::changeEvent(event);
}

void HistoryDock::Retranslate() {
  setWindowTitle(tr("History"));
  table_->setHorizontalHeaderLabels({tr("Time"), tr("Parameter"), tr("Name"), tr("Before"),
                                     tr("After"), tr("Unit"), tr("Result"), tr("Cause")});
  export_->setText(tr("Export CSV..."));
}

void HistoryDock::ShowAll() {
  // Without this, the rows already present would stay below and every write would appear twice.
  table_->setRowCount(0);
  for (const WriteRecord& record : history_.Records()) Prepend(record);
}

void HistoryDock::Prepend(const WriteRecord& record) {
  const CatalogueRow* row = FindRow(record.parameter);
  const std::string_view name = !row             ? std::string_view()
                                : language_ == 0 ? row->english
                                                 : row->chinese;
  // The order has to match the Column enum, since the loop below uses one index for both the text
  // and the column. The time takes eight characters from index 11, which skips the day and the
  // separator. An earlier value that is not known appears as "?".
  const QString cells[kColumnCount] = {
      // The time of day: the writes listed are this connection's; the day is in the tooltip.
      QString::fromStdString(record.time).mid(11, 8),
      QString::fromStdString(ParameterName(record.parameter)),
      QString::fromUtf8(name.data(), qsizetype(name.size())),
      QString::fromStdString(record.before.empty() ? std::string("?")
                                                   : ShownValue(record.parameter, record.before)),
      QString::fromStdString(record.shown),
      row ? QString::fromUtf8(row->unit.data(), qsizetype(row->unit.size())) : QString(),
      record.accepted ? tr("accepted") : tr("refused"),
      QString::fromStdString(record.cause)};
  table_->insertRow(0);
  for (int col = 0; col < kColumnCount; ++col) {
    // setItem() below hands the item to the table, which deletes it when the row goes.
    auto* cell = new QTableWidgetItem(cells[col]);
    if (col == kTime) cell->setToolTip(QString::fromStdString(record.time));
    if (!record.accepted) {
      // Chosen against the table's present background, so a row keeps this colour if the palette
      // changes later, until ShowAll makes it anew.
      cell->setForeground(WarningTextColour(table_->palette().color(QPalette::Base)));
    }
    table_->setItem(0, col, cell);
  }
}

HistoryDock* HistoryDock::AddTo(QMainWindow& window, QAction& menuItem, WriteHistory& history,
                                const std::int32_t& language, UserDialogs& dialogs) {
  auto* dock = new HistoryDock(history, language, dialogs, &window);
  window.addDockWidget(Qt::BottomDockWidgetArea, dock);
  dock->hide();
  connect(&menuItem, &QAction::toggled, dock, &QDockWidget::setVisible);
  connect(dock, &QDockWidget::visibilityChanged, &menuItem, [&window, &menuItem](bool visible) {
    // Closed from its own title bar: the menu item follows; hidden with the window: it
    // stays.
    if (window.isVisible()) menuItem.setChecked(visible);
  });
  return dock;
}

// Only the button's handler catches what this throws; another caller has to do so itself.
void HistoryDock::ExportCsv() {
  if (history_.Records().empty()) {
    dialogs_.ShowMessage(this, tr("No writes to export yet."));
    return;
  }
  QString path = dialogs_.ChooseFileToSave(this, {tr("CSV files (*.csv)"), "*.csv"});
  // An empty path means that the user cancelled.
  if (path.isEmpty()) return;
  // "writes" becomes "writes.csv", while "writes.CSV" stays as it is.
  if (!path.endsWith(".csv", Qt::CaseInsensitive)) path += ".csv";
  // The whole text is put together first, so the file is not touched until every line has been
  // made.
  std::string text = std::string(kCsvHeader) + "\n";
  for (const WriteRecord& record : history_.Records()) text += ToCsvLine(record) + "\n";
  WriteWholeFile(path, text);
}

}  // namespace qalt
