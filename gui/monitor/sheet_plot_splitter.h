#pragma once

#include <QSplitter>

namespace qalt {

class StringGrid;

// The grid above the trend plot. While both show, the grid gets the height of its rows and the
// plot the rest; once the user has moved the handle, the split is theirs and stays as they left
// it, through page changes and window resizes, until the program ends.
class SheetPlotSplitter final : public QSplitter {
  Q_OBJECT

 public:
  SheetPlotSplitter(StringGrid* grid, QWidget* plot, QWidget* parent = nullptr);

  bool SetByUser() const { return setByUser_; }
  // The height that shows every row of the grid without a scroll bar.
  int GridHeightForRows() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Gives the grid the height of its rows, unless the user has chosen the split.
  void FitGridToRows();

  StringGrid* grid_;
  QWidget* plot_;
  bool setByUser_ = false;
};

}  // namespace qalt
