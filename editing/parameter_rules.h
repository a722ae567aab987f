#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qalt {

// How a digit-coded parameter is typed (its edit mask) and how the typed characters become its
// value text.
enum class DigitRuleLayout : std::uint8_t {
  ThreeDigits,         // "0-0-0": "0" and the three digits
  ThreeDigitsLeading,  // "0-0-0": the three digits and "0"
  TwoDigits,           // "0-0": "00" and the two digits
  FourDigits,          // "0-0-0-0": the four digits
  TwoPairs,            // "00-00": the four digits as typed
  NumberAndDigit,      // "00-0": "0", the decimal pair in hexadecimal, the digit
};

// A limit of a number rule: a constant, or a run-time limit read at the moment of the check.
struct RuleLimit {
  std::int32_t constant = 0;
  bool runtime = false;
};

// What an edited value of one parameter must satisfy.
struct ParameterRule {
  std::uint16_t number = 0;
  bool isDigitRule = false;
  // Number rule.
  RuleLimit min;
  RuleLimit max;
  bool isSigned = false;
  // Digit-group rule: the fields in display order, each from 0 to its maximum.
  DigitRuleLayout layout = DigitRuleLayout::ThreeDigits;
  std::array<std::uint16_t, 4> fieldMaxima{};
  int fieldCount = 0;
};

// The rule of every parameter whose Value cell can be edited, in ascending order.
std::span<const ParameterRule> ParameterRules();

// The rule of a parameter, or nullptr when its value cannot be edited.
const ParameterRule* FindRule(std::uint16_t number);

// The message a rejected entry shows: "Out of range" up to Pn312, "不在允許範圍內" from Pn313.
std::string_view RejectionMessage(std::uint16_t number);

// The edit mask of a digit layout, in the form users know: "0" a required digit, "-" a literal.
std::string_view EditMask(DigitRuleLayout layout);

}  // namespace qalt
