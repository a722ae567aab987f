// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace qalt {

// A message of the core kept as its English pattern and the arguments that fill it, so that the
// window can show it in its own language while the core and the command line use the English.
// The pattern is a text marked with QALT_TRANSLATABLE("CoreText", ...) holding numbered
// placeholders %1 to %9; an argument is itself a message, or a text shown as it is in every
// language (a name, a number, a path, the system's reason for a failure).
class CoreMessage {
 public:
  CoreMessage() = default;
  // A text shown as it is, in every language.
  CoreMessage(std::string verbatim);  // NOLINT(google-explicit-constructor)
  CoreMessage(const char* verbatim);  // NOLINT(google-explicit-constructor)

  // A marked pattern filled with `arguments`.
  static CoreMessage Format(std::string pattern, std::vector<CoreMessage> arguments = {});

  bool IsVerbatim() const { return verbatim_; }
  bool empty() const { return pattern_.empty(); }
  // The marked pattern, or the verbatim text.
  const std::string& Pattern() const { return pattern_; }
  const std::vector<CoreMessage>& Arguments() const { return arguments_; }

  // The message in English, as the core has always written it.
  std::string English() const;

 private:
  std::string pattern_;
  std::vector<CoreMessage> arguments_;
  bool verbatim_ = true;
};

// FormatMessage(QALT_TRANSLATABLE("CoreText", "Cannot write \"%1\": %2"), {path, reason}).
CoreMessage FormatMessage(std::string pattern, std::vector<CoreMessage> arguments = {});

// Fills %1..%9 of `pattern` with `arguments` in one pass, so that an argument that itself holds
// "%1" is never filled again; a placeholder without an argument stays as written.
std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& arguments);

// An error whose text the window can show in its own language; what() is the English.
class CoreError : public std::runtime_error {
 public:
  explicit CoreError(CoreMessage message);
  const CoreMessage& Message() const { return message_; }

 private:
  CoreMessage message_;
};

}  // namespace qalt
