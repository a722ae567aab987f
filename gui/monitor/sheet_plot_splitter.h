// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSplitter>
#include <functional>
#include <optional>

namespace qalt {

class StringGrid;

// The grid above the trend plot. While both show, the grid gets the height of the tallest page's
// rows and the plot the rest, so a page change leaves the plot where it was; once the user has
// moved the handle, the split is theirs and stays as they left it, through page changes and window
// resizes, and in the next run when the program keeps it.
class SheetPlotSplitter final : public QSplitter {
  Q_OBJECT

 public:
  // `tallestPageRows`: the most grid rows (the header row included) a page shows beside the plot.
  SheetPlotSplitter(StringGrid* grid, QWidget* plot, int tallestPageRows,
                    QWidget* parent = nullptr);

  bool SetByUser() const { return setByUser_; }
  // The grid's height the user chose in an earlier run: used from the plot's next showing on.
  void RestoreUserSplit(int gridHeight);
  // Told the grid's height each time the user moves the handle.
  std::function<void(int gridHeight)> OnUserSplit;
  // The height that shows every row of the tallest page without a scroll bar.
  int GridHeightForRows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gives the grid the height of its rows, unless the user has chosen the split.
  void FitGridToRows();

  StringGrid* grid_;
  QWidget* plot_;
  int tallestPageRows_;
  bool setByUser_ = false;
  std::optional<int> restoredGrid_;
};

}  // namespace qalt
