// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace qalt {

// Hears every parameter value that crosses the link: what the drive said a parameter holds, and
// every write with the drive's verdict. Called on the thread that runs the exchange.
class LinkObserver {
 public:
  virtual ~LinkObserver() = default;
  virtual void ParameterRead(std::uint16_t number, const std::string& valueText) = 0;
  virtual void ParameterWritten(std::uint16_t number, const std::string& valueText,
                                bool accepted) = 0;
};

}  // namespace qalt
