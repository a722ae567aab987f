// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editing/parameter_rules.h"
#include "soak/soak_random.h"

namespace qalt::soak {

// The grid row of a parameter on its sheet; -1 when the sheet does not show it.
int RowOf(std::uint16_t number);

// Parameters an entry can be typed for with a plain number between fixed limits. Pn000 picks the
// model and Pn901 tells the drives apart: neither is typed over.
std::vector<const ParameterRule*> TypableRules();

// Values for the typable parameters, each unused before by any entry or drive, so that a write
// tells which entry it came from.
class FreshValues {
 public:
  explicit FreshValues(SoakRandom& random) : random_(random) {}

  const std::vector<const ParameterRule*>& Typable() const { return typable_; }

  // A value within the rule, as typed and as the value text it forms; after 50 tries one used
  // before will do.
  std::pair<QString, std::string> Next(const ParameterRule& rule);

 private:
  SoakRandom& random_;
  std::vector<const ParameterRule*> typable_ = TypableRules();
  std::set<std::pair<std::uint16_t, std::string>> used_;
};

}  // namespace qalt::soak
