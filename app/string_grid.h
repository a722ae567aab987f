#pragma once

#include <QTableWidget>

namespace qalt {

// A grid of text cells whose first row and column can be fixed (drawn as headers, never
// selected or edited), over a Qt item view.
class StringGrid : public QTableWidget {
  Q_OBJECT

 public:
  explicit StringGrid(QWidget* parent = nullptr);
};

}  // namespace qalt
