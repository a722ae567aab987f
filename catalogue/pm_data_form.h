#pragma once

#include <QWidget>

namespace qalt {

// Never shown: it carries the operations that fill the main window's grid.
class TPmDataForm final : public QWidget {
  Q_OBJECT

 public:
  TPmDataForm();
};

}  // namespace qalt
