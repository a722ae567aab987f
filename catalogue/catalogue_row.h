// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/digit_format.h"

namespace qalt {

// How a row's Value cell shows the parameter's value text.
enum class ValueForm : std::uint8_t {
  Unsigned,          // the text read as hexadecimal, in decimal: 0 to 65535
  Signed,            // the text read as a 16-bit two's-complement number: -32768 to 32767
  DigitGroup,        // chosen characters of the text, in groups joined by "-"
  SignalAssignment,  // c2 c3 read as hexadecimal, two decimal digits at least, "-", c4
  RowOrdinal,        // the row's ordinal from 0; no value text is used
};

// When a new value of a parameter acts.
enum class TakesEffect : std::uint8_t {
  Immediately,   // as soon as the drive takes it
  AfterRestart,  // only once the drive has restarted
};

// How a row's Control mode cell writes the modes and when a new value acts, as the drive's
// documentation prints it. The word for when is "Immediately" or "Restart" on Pn0xx to Pn7xx,
// "立即" or "重開機" on Pn8xx and Pn9xx.
enum class ControlModeSpelling : std::uint8_t {
  Parenthesized,       // "S,P,T(Restart)"
  DoubledParenthesis,  // "M(重開機))"
  WhenAlone,           // "立即": no modes, no parentheses
  ModesAlone,          // "Active": the modes text only
};

// A limit cell holds its text as shown ("0", "-9999", "1-7-1", "---"), or one of three
// run-time limits: "N" and "-N" from the motor's maximum speed Pn904, "L" the lower limit of
// Pn403.
inline constexpr std::string_view kSpeedLimit = "N";
inline constexpr std::string_view kMinusSpeedLimit = "-N";
inline constexpr std::string_view kPn403LowerLimit = "L";

// One row of a parameter sheet, constant for the whole run. Sheets with one description text
// carry it in both languages.
struct CatalogueRow {
  std::uint16_t number = 0;
  std::string_view english;
  std::string_view chinese;
  // The control modes the parameter serves ("S,P,T", "M", "IJ"); the Control mode cell shows them
  // with when a new value acts (ControlModeText).
  std::string_view controlMode;
  TakesEffect takesEffect = TakesEffect::Immediately;
  ControlModeSpelling controlModeSpelling = ControlModeSpelling::Parenthesized;
  ValueForm form = ValueForm::Unsigned;
  // How a DigitGroup or SignalAssignment row shows its value and takes an entry; nullptr for
  // any other row.
  const DigitFormat* digits = nullptr;
  std::string_view unit;
  std::string_view min;
  std::string_view max;
};

}  // namespace qalt
