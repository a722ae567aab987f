// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/edit_check.h"

#include <charconv>

#include "values/conversion_error.h"
#include "values/runtime_limits.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// Judges one typed entry against its parameter's rule and leaves the store untouched. CheckEdit
// takes the number or the digit path; both form the value text first, return Unchanged if the
// store already holds it, and only then look at the limits. So a stored value outside its range
// can be entered again without a rejection. A text that does not parse leaves by exception before
// there is a verdict.
std::int32_t LimitValue(const RuleLimit& limit, const ParameterRule& rule, LimitBound bound,
                        const ValueStore& store) {
  if (!limit.runtime) return limit.constant;
  // The bound is 0 when the store has no run-time limit to give.
  return RuntimeLimitValue(store.RuntimeLimits, rule.number, bound).value_or(0);
}

// The stored text is read by the rule's signedness: FFFF goes back in the cell as -1 for a signed
// rule, as 65535 for an unsigned one.
std::string PreviousNumber(const ParameterRule& rule, const ValueStore& store) {
  const std::string& stored = store.Text(rule.number);
  return rule.isSigned ? std::to_string(ValueTextToSigned(stored))
                       : std::to_string(ValueTextToUnsigned(stored));
}

EditVerdict CheckNumber(const ParameterRule& rule, std::string_view entry,
                        const ValueStore& store) {
  const std::int32_t value = ParseEntryNumber(entry);
  EditVerdict verdict;
  verdict.valueText = ValueTextFromNumber(value);
  if (verdict.valueText == store.Text(rule.number)) return verdict;
  // Both limits are inclusive: with 0 and 300, 300 passes and 301 is rejected.
  if (value < LimitValue(rule.min, rule, LimitBound::Min, store) ||
      value > LimitValue(rule.max, rule, LimitBound::Max, store)) {
    verdict.kind = EditVerdict::Rejected;
    verdict.previousValue = PreviousNumber(rule, store);
    verdict.message = RejectionMessage(rule.number);
    return verdict;
  }
  verdict.kind = EditVerdict::Accepted;
  return verdict;
}

EditVerdict CheckDigits(const ParameterRule& rule, std::string_view entry,
                        const ValueStore& store) {
  const DigitEntry typed = rule.layout->Parse(entry);
  EditVerdict verdict;
  verdict.valueText = typed.valueText;
  if (verdict.valueText == store.Text(rule.number)) return verdict;
  for (std::size_t i = 0; i < typed.fields.size(); ++i) {
    // Fields and maxima pair by index, and one field too high rejects the whole entry: with maxima
    // 1-2-0-3, 0-2-1-0 fails at its third field.
    if (TypedFieldNumber(typed.fields[i]) > rule.fieldMaxima[i]) {
      verdict.kind = EditVerdict::Rejected;
      verdict.previousValue =
          rule.layout->Render(*store.DigitGroup(rule.number), NumberPadding::None);
      verdict.message = RejectionMessage(rule.number);
      return verdict;
    }
  }
  verdict.kind = EditVerdict::Accepted;
  return verdict;
}

}  // namespace

std::int32_t ParseEntryNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  // 64 bits wide because the sign is applied later: the digits of -2147483648 alone do not fit in
  // 32 bits.
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars takes a "-" itself, so without the check for a second sign "--5" would pass as 5.
  // It also stops quietly at the "." of "12.5", which the comparison of `end` catches.
  if (digits.empty() || digits.front() == '-' || digits.front() == '+' || error != std::errc() ||
      end != digits.data() + digits.size()) {
    throw ConversionError(text);
  }
  value = negative ? -value : value;
  if (value < INT32_MIN || value > INT32_MAX) throw ConversionError(text);
  return static_cast<std::int32_t>(value);
}

EditVerdict CheckEdit(const ParameterRule& rule, std::string_view entry, const ValueStore& store) {
  return rule.isDigitRule ? CheckDigits(rule, entry, store) : CheckNumber(rule, entry, store);
}

}  // namespace qalt
