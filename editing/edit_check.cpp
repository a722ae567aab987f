#include "editing/edit_check.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "values/conversion_error.h"
#include "values/runtime_limits.h"
#include "values/value_text.h"

namespace qalt {
namespace {

std::int32_t LimitValue(const RuleLimit& limit, const ParameterRule& rule, LimitBound bound,
                        const ValueStore& store) {
  if (!limit.runtime) return limit.constant;
  return RuntimeLimitValue(store.RuntimeLimits, rule.number, bound).value_or(0);
}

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

// Character `position` (from 1) of the entry; nothing past its end.
std::string At(std::string_view entry, std::size_t position) {
  return position <= entry.size() ? std::string(1, entry[position - 1]) : std::string();
}

// The characters at some positions of a digit-group entry, to be read as one decimal number.
struct Field {
  std::string text;
  std::size_t positions;
};

Field Take(std::string_view entry, std::initializer_list<std::size_t> positions) {
  Field field{{}, positions.size()};
  for (const std::size_t position : positions) field.text += At(entry, position);
  return field;
}

// A field is read only when every one of its positions holds a digit: a position left blank,
// or "-0" that would read as 0, makes it no number.
std::int32_t FieldNumber(const Field& field) {
  if (field.text.size() != field.positions) throw ConversionError(field.text);
  for (const char c : field.text) {
    if (c < '0' || c > '9') throw ConversionError(field.text);
  }
  return ParseEntryNumber(field.text);
}

struct DigitEntry {
  std::string valueText;
  std::vector<Field> fields;  // in display order
};

DigitEntry ReadDigitEntry(DigitRuleLayout layout, std::string_view e) {
  switch (layout) {
    case DigitRuleLayout::ThreeDigits:
      return {"0" + At(e, 1) + At(e, 3) + At(e, 5), {Take(e, {1}), Take(e, {3}), Take(e, {5})}};
    case DigitRuleLayout::ThreeDigitsLeading:
      return {At(e, 1) + At(e, 3) + At(e, 5) + "0", {Take(e, {1}), Take(e, {3}), Take(e, {5})}};
    case DigitRuleLayout::TwoDigits:
      return {"00" + At(e, 1) + At(e, 3), {Take(e, {1}), Take(e, {3})}};
    case DigitRuleLayout::FourDigits:
      return {At(e, 1) + At(e, 3) + At(e, 5) + At(e, 7),
              {Take(e, {1}), Take(e, {3}), Take(e, {5}), Take(e, {7})}};
    case DigitRuleLayout::TwoPairs:
      return {At(e, 1) + At(e, 2) + At(e, 4) + At(e, 5), {Take(e, {1, 2}), Take(e, {4, 5})}};
    case DigitRuleLayout::NumberAndDigit: {
      const Field pair = Take(e, {1, 2});
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(FieldNumber(pair)));
      return {"0" + std::string(hex) + At(e, 4), {pair, Take(e, {4})}};
    }
  }
  return {};
}

// The stored value as the cell showed it before the entry, from the digit group.
std::string PreviousDigits(DigitRuleLayout layout, const DigitGroupTexts& d) {
  switch (layout) {
    case DigitRuleLayout::ThreeDigits:
      return d[1] + "-" + d[2] + "-" + d[3];
    case DigitRuleLayout::ThreeDigitsLeading:
      return d[0] + "-" + d[1] + "-" + d[2];
    case DigitRuleLayout::TwoDigits:
      return d[2] + "-" + d[3];
    case DigitRuleLayout::FourDigits:
      return d[0] + "-" + d[1] + "-" + d[2] + "-" + d[3];
    case DigitRuleLayout::TwoPairs:
      return d[0] + d[1] + "-" + d[2] + d[3];
    case DigitRuleLayout::NumberAndDigit:
      return std::to_string(ValueTextToUnsigned(d[1] + d[2])) + "-" + d[3];
  }
  return {};
}

EditVerdict CheckDigits(const ParameterRule& rule, std::string_view entry,
                        const ValueStore& store) {
  const DigitEntry typed = ReadDigitEntry(rule.layout, entry);
  EditVerdict verdict;
  verdict.valueText = typed.valueText;
  if (verdict.valueText == store.Text(rule.number)) return verdict;
  for (std::size_t i = 0; i < typed.fields.size(); ++i) {
    if (FieldNumber(typed.fields[i]) > rule.fieldMaxima[i]) {
      verdict.kind = EditVerdict::Rejected;
      verdict.previousValue = PreviousDigits(rule.layout, *store.DigitGroup(rule.number));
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
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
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
