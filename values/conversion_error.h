// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/core_message.h"
#include "core/translatable.h"

namespace qalt {

// A text that cannot be read as a number. The message names the text, in the wording users of
// such tools know: 'None' is not a valid integer value.
class ConversionError : public CoreError {
 public:
  explicit ConversionError(std::string_view text)
      : CoreError(FormatMessage(QALT_TRANSLATABLE("CoreText", "'%1' is not a valid integer value"),
                                {std::string(text)})),
        text_(text) {}

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace qalt
