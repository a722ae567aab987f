// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "catalogue/digit_format.h"

namespace qalt {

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
  // Digit-group rule: how it is typed and shown, and its fields in display order, each from 0 to
  // its maximum.
  const DigitFormat* layout = nullptr;
  std::array<std::uint16_t, 4> fieldMaxima{};
  int fieldCount = 0;
};

// The rule of every parameter whose Value cell can be edited, in ascending order.
std::span<const ParameterRule> ParameterRules();

// The rule of a parameter, or nullptr when its value cannot be edited.
const ParameterRule* FindRule(std::uint16_t number);

// The message a rejected entry shows: "Out of range" up to Pn312, "不在允許範圍內" from Pn313.
std::string_view RejectionMessage(std::uint16_t number);

// The edit mask of a digit format, in the form users know: "0" a required digit, "-" a literal;
// empty for none.
std::string_view EditMask(const DigitFormat* layout);

}  // namespace qalt
