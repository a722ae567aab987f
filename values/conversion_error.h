// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qalt {

// A text that cannot be read as a number. The message names the text, in the wording users of
// such tools know: 'None' is not a valid integer value.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text)
      : std::runtime_error("'" + std::string(text) + "' is not a valid integer value"),
        text_(text) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace qalt
