// SPDX-License-Identifier: GPL-3.0-or-later
#include "soak/typable_parameters.h"

#include <algorithm>
#include <span>

#include "catalogue/catalogue.h"
#include "editing/edit_check.h"
#include "values/parameter_number.h"
#include "values/value_store.h"

namespace qalt::soak {

// The hundreds name the sheet: Pn106 is looked up on sheet 1. Rows count from 1, so the first
// parameter listed there gives 1 and row 0 is never returned.
int RowOf(std::uint16_t number) {
  const std::span<const CatalogueRow> rows = SheetRows(number / 100);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].number == number) return static_cast<int>(i) + 1;
  }
  return -1;
}

std::vector<const ParameterRule*> TypableRules() {
  std::vector<const ParameterRule*> rules;
  for (const ParameterRule& rule : ParameterRules()) {
    // FreshValues::Next() draws between the constants of both limits, so a limit known only at run
    // time would make its range wrong.
    if (rule.isDigitRule || rule.min.runtime || rule.max.runtime) continue;
    if (rule.number == kModelParameter || rule.number == kSoftwareVersionParameter ||
        RowOf(rule.number) < 0)
      continue;
    rules.push_back(&rule);
  }
  return rules;
}

std::pair<QString, std::string> FreshValues::Next(const ParameterRule& rule) {
  const ValueStore empty{CatalogueValueSets()};
  for (int attempt = 0;; ++attempt) {
    // Both limits can be drawn: 2 to 5 gives 2 + Pick(4). The 1 keeps Pick() from an empty range.
    const int value =
        rule.min.constant + random_.Pick(std::max(1, rule.max.constant - rule.min.constant + 1));
    const std::string typed = std::to_string(value);
    const EditVerdict verdict = CheckEdit(rule, typed, empty);
    if (verdict.kind != EditVerdict::Accepted) continue;
    // The insertion both tests and records the value. Refused values count as attempts too.
    if (used_.insert({rule.number, verdict.valueText}).second || attempt > 50) {
      return {QString::fromStdString(typed), verdict.valueText};
    }
  }
}

}  // namespace qalt::soak
