// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/parameter_rules.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/translatable.h"

namespace qalt {
namespace {

// Pn743's rule takes up to 9999, although its row shows a Max of 1000.
constexpr std::uint16_t kWiderThanShown = 743;
constexpr std::int32_t kWiderThanShownMax = 9999;

// Reads the leading digits and ignores what follows; a text that does not start with a number
// gives 0.
std::int32_t Number(std::string_view text) {
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A cell that names a run-time limit is only flagged here; its number is looked up at each check,
// so a rule built once follows later changes of the limit.
RuleLimit Limit(std::string_view cell) {
  if (cell == kSpeedLimit || cell == kMinusSpeedLimit || cell == kPn403LowerLimit) {
    return {0, true};
  }
  return {Number(cell), false};
}

// The rule follows the row: its Min and Max, or for a digit row the fields of its Max pattern.
ParameterRule RuleOf(const CatalogueRow& row) {
  ParameterRule rule;
  rule.number = row.number;
  if (row.form == ValueForm::DigitGroup || row.form == ValueForm::SignalAssignment) {
    rule.isDigitRule = true;
    rule.layout = row.digits;
    std::string_view pattern = row.max;
    // Takes one maximum per pass: "1-2-0-3" fills fieldMaxima with 1, 2, 0, 3. The bound of 4 is
    // the size of that array.
    while (!pattern.empty() && rule.fieldCount < 4) {
      const std::size_t dash = pattern.find('-');
      rule.fieldMaxima[static_cast<std::size_t>(rule.fieldCount++)] =
          static_cast<std::uint16_t>(Number(pattern.substr(0, dash)));
      // The last field has no dash. Without the test, npos + 1 would wrap to 0 and the same field
      // would be read again.
      pattern = dash == std::string_view::npos ? std::string_view() : pattern.substr(dash + 1);
    }
    return rule;
  }
  rule.isSigned = row.form == ValueForm::Signed;
  rule.min = Limit(row.min);
  rule.max = Limit(row.max);
  // Must follow the assignment from the row, which it replaces; the Min stays the row's.
  if (row.number == kWiderThanShown) rule.max = {kWiderThanShownMax, false};
  return rule;
}

// A row left out here gets no rule, so FindRule returns nullptr for it.
bool IsEditable(const CatalogueRow& row) {
  return row.form != ValueForm::RowOrdinal && row.min != "---";
}

std::vector<ParameterRule> BuildRules() {
  std::vector<ParameterRule> rules;
  for (const int sheet : ParameterSheets()) {
    // Nothing sorts the rules afterwards: FindRule's binary search relies on sheets and rows
    // coming in ascending number order.
    for (const CatalogueRow& row : SheetRows(sheet)) {
      if (IsEditable(row)) rules.push_back(RuleOf(row));
    }
  }
  return rules;
}

}  // namespace

std::span<const ParameterRule> ParameterRules() {
  // Built on the first call and never changed, so spans and rule pointers handed out stay valid
  // while the program runs.
  static const std::vector<ParameterRule> rules = BuildRules();
  return rules;
}

const ParameterRule* FindRule(std::uint16_t number) {
  const std::span<const ParameterRule> rules = ParameterRules();
  const auto found = std::lower_bound(
      rules.begin(), rules.end(), number,
      [](const ParameterRule& rule, std::uint16_t wanted) { return rule.number < wanted; });
  // For a number without a rule the search stops at the next higher one, or at the end, hence both
  // tests.
  return found != rules.end() && found->number == number ? &*found : nullptr;
}

std::string_view RejectionMessage(std::uint16_t number) {
  return number <= 312 ? QALT_TRANSLATABLE("CoreText", "Out of range") : "不在允許範圍內";
}

std::string_view EditMask(const DigitFormat* layout) {
  return layout ? layout->mask : std::string_view();
}

}  // namespace qalt
