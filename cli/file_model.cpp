// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/file_model.h"

#include <string>

#include "catalogue/drive_model.h"
#include "core/usage_error.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"

namespace qalt::cli {

std::uint16_t ModelOfFile(const ValueStore& store, std::string_view advice) {
  if (kShowAllSheets) return 0;
  const std::string& pn000 = store.Text(kModelParameter);
  if (pn000.empty()) {
    throw UsageError("the file has no Pn000 to tell the drive model" + std::string(advice));
  }
  try {
    return DriveModelFromPn000(*store.DigitGroup(kModelParameter), pn000);
  } catch (const ConversionError&) {
    // The model is told by two of its digits: a character that is none says nothing.
    throw UsageError("the file's Pn000 is " + pn000 + ", which names no drive model" +
                     std::string(advice));
  }
}

}  // namespace qalt::cli
