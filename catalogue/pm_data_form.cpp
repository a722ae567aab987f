#include "catalogue/pm_data_form.h"

namespace qalt {

TPmDataForm::TPmDataForm() : QWidget(nullptr) {
  setObjectName("PmDataForm");
  setWindowTitle("PmDataForm");
}

}  // namespace qalt
