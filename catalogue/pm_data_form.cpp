/*
 * Ties a value store, a language and a grid together in a widget and passes sheet fills on to the
 * free function.
 */
#include "catalogue/pm_data_form.h"

#include "catalogue/sheet_fill.h"

namespace qalt {

TPmDataForm::TPmDataForm(const ValueStore& store, std::int32_t language, CellSink& grid)
    : QWidget(nullptr), store_(store), language_(language), grid_(grid) {
  setObjectName("PmDataForm");
  setWindowTitle("PmDataForm");
}

void TPmDataForm::FillSheet(std::uint16_t sheet) {
  // The qualified name is needed because the member hides the free function.
  qalt::FillSheet(sheet, store_, language_, grid_);
}

}  // namespace qalt
