/*
 * Sends chosen values to the drive one by one and words the outcome for the user.
 * WriteSelectedValues records its progress in the caller's result, and SelectedRefusalMessage
 * later builds its text from that result alone.
 */
#include "commands/selected_writes.h"

#include "link/drive_link.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt {

void WriteSelectedValues(DriveLink& link, ValueStore& store, const ValueTexts& chosen,
                         SelectedWritesResult& result) {
  for (const auto& [number, text] : chosen) {
    if (link.WriteParameter(number, text) != 0) {
      result.refused = number;
      result.refusedText = text;
      return;
    }
    // Reached only after the drive returned 0, so a refused or throwing write leaves the store and
    // the written list as they were for this parameter.
    store.StoreFileText(number, text);
    store.MarkWrittenToDrive(number);
    result.written.push_back(number);
  }
}

std::string SelectedRefusalMessage(const SelectedWritesResult& result) {
  // Without a refusal the message is empty.
  if (!result.refused) return {};
  const std::string name = ParameterName(*result.refused);
  std::string message = "The drive did not confirm the write of " + name + " (value " +
                        result.refusedText + "). The writes stopped there: ";
  if (result.written.empty()) return message + "no parameter was written.";
  std::string written;
  for (const std::uint16_t number : result.written) {
    written += (written.empty() ? "" : ", ") + ParameterName(number);
  }
  return message + written + (result.written.size() == 1 ? " was" : " were") + " written, " + name +
         " and the ones after it were not.";
}

}  // namespace qalt
