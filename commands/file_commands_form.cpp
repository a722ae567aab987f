#include "app/main_form.h"

namespace qalt {

void TMainForm::Save2Click() {}

void TMainForm::Open2Click() {}

}  // namespace qalt
