// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the name of every parameter the sheets show, one a line ("Pn000" ...), for the bash
// completion of qaltctl, which is generated from this list at build time.
#include <cstdio>

#include "catalogue/catalogue.h"
#include "values/parameter_number.h"

int main() {
  for (int sheet = 0; sheet < static_cast<int>(qalt::kSheetRowCount.size()); ++sheet) {
    for (const qalt::CatalogueRow& row : qalt::SheetRows(sheet)) {
      std::puts(qalt::ParameterName(row.number).c_str());
    }
  }
  return 0;
}
