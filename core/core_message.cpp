// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/core_message.h"

#include <utility>

namespace qalt {

CoreMessage::CoreMessage(std::string verbatim) : pattern_(std::move(verbatim)) {}

CoreMessage::CoreMessage(const char* verbatim) : pattern_(verbatim) {}

CoreMessage CoreMessage::Format(std::string pattern, std::vector<CoreMessage> arguments) {
  CoreMessage message(std::move(pattern));
  message.arguments_ = std::move(arguments);
  // The constructor above made a verbatim message; clearing the flag is what lets English fill the
  // placeholders.
  message.verbatim_ = false;
  return message;
}

std::string CoreMessage::English() const {
  // Returned unscanned, so a path that contains "%1" comes out unchanged.
  if (verbatim_) return pattern_;
  std::vector<std::string> filled;
  filled.reserve(arguments_.size());
  // Arguments are rendered first, recursively, since each may be a pattern with arguments of its
  // own.
  for (const CoreMessage& argument : arguments_) filled.push_back(argument.English());
  return FillPlaceholders(pattern_, filled);
}

CoreMessage FormatMessage(std::string pattern, std::vector<CoreMessage> arguments) {
  return CoreMessage::Format(std::move(pattern), std::move(arguments));
}

std::string FillPlaceholders(const std::string& pattern,
                             const std::vector<std::string>& arguments) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    const std::size_t index = static_cast<std::size_t>(next - '1');
    // The digit test comes before the index is trusted, because a character below '1' wraps to a
    // huge index. With the single argument "a%2", the pattern "%1: %2" gives "a%2: %2".
    if (pattern[i] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
      text += arguments[index];
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

// The base class is initialized before message_, so English() reads the message before it is moved
// from.
CoreError::CoreError(CoreMessage message)
    : std::runtime_error(message.English()), message_(std::move(message)) {}

}  // namespace qalt
