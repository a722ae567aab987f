#include "app/string_grid.h"

#include <QHeaderView>

namespace qalt {

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
  // Fixed and cell lines, range selection, column sizing; editing is switched on per cell.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  setShowGrid(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

}  // namespace qalt
