// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/monitor/sheet_plot_splitter.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

#include "gui/widgets/string_grid.h"

namespace qalt {

SheetPlotSplitter::SheetPlotSplitter(StringGrid* grid, QWidget* plot, int tallestPageRows,
                                     QWidget* parent)
    : QSplitter(Qt::Vertical, parent), grid_(grid), plot_(plot), tallestPageRows_(tallestPageRows) {
  addWidget(grid);
  addWidget(plot);
  setChildrenCollapsible(false);
  // Room the window gains goes to the plot; the grid keeps the height it was given.
  setStretchFactor(0, 0);
  setStretchFactor(1, 1);
  // Only the user's drag raises splitterMoved.
  connect(this, &QSplitter::splitterMoved, this, [this] {
    setByUser_ = true;
    restoredGrid_.reset();
    if (OnUserSplit) OnUserSplit(sizes().value(0));
  });
  connect(grid_->model(), &QAbstractItemModel::rowsInserted, this,
          &SheetPlotSplitter::FitGridToRows);
  connect(grid_->model(), &QAbstractItemModel::rowsRemoved, this,
          &SheetPlotSplitter::FitGridToRows);
  plot_->installEventFilter(this);
}

int SheetPlotSplitter::GridHeightForRows() const {
  // Rows the page lacks are counted at the default height: the plot stays put on a page change
  // and is not laid out again.
  const QHeaderView* rows = grid_->verticalHeader();
  const int missingRows = std::max(0, tallestPageRows_ - rows->count());
  int height = rows->length() + missingRows * rows->defaultSectionSize() + 2 * grid_->frameWidth();
  if (grid_->horizontalHeader()->isVisible()) height += grid_->horizontalHeader()->height();
  if (grid_->horizontalHeader()->length() > grid_->viewport()->width()) {
    height += grid_->horizontalScrollBar()->sizeHint().height();
  }
  return height;
}

void SheetPlotSplitter::FitGridToRows() {
  if (setByUser_ || plot_->isHidden()) return;
  const int total = sizes().value(0) + sizes().value(1);
  const int grid = std::min(GridHeightForRows(), total / 2);
  setSizes({grid, total - grid});
}

void SheetPlotSplitter::RestoreUserSplit(int gridHeight) {
  if (gridHeight <= 0) return;
  setByUser_ = true;
  restoredGrid_ = gridHeight;
}

bool SheetPlotSplitter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == plot_ && event->type() == QEvent::Show) {
    if (restoredGrid_) {
      // The window may be smaller than when the split was chosen: the plot keeps some room.
      const int total = sizes().value(0) + sizes().value(1);
      const int grid = std::min(*restoredGrid_, total * 3 / 4);
      setSizes({grid, total - grid});
    } else {
      FitGridToRows();
    }
  }
  return QSplitter::eventFilter(watched, event);
}

}  // namespace qalt
