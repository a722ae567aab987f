#include "cli/failures.h"

#include "catalogue/drive_model.h"
#include "link/drive_link.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt::cli {

void InterpretDriveReplies(const std::function<void()>& work) {
  try {
    work();
  } catch (const ConversionError& error) {
    throw DriveReplyError("The drive sent a value that is not a number: " +
                          std::string(error.what()));
  } catch (const UnknownDriveModelError& error) {
    throw DriveReplyError(error.what());
  }
}

std::string ReadValueText(DriveLink& link, std::uint16_t number) {
  std::string text = link.ReadParameter(number);
  if (!IsValueText(text) && text != kMissingValue) {
    throw DriveReplyError("The drive sent '" + text + "' as the value of " + ParameterName(number) +
                          ", which is not a value text");
  }
  return text;
}

}  // namespace qalt::cli
