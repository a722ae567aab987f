// SPDX-License-Identifier: GPL-3.0-or-later
// The edit check fed arbitrary editor texts for any editable parameter: it gives a verdict or
// a conversion error, an accepted value is a well-formed value text, and entering it again
// changes nothing.
#include <cstdlib>

#include "catalogue/catalogue.h"
#include "editing/edit_check.h"
#include "editing/parameter_rules.h"
#include "fuzz/fuzz_input.h"
#include "values/conversion_error.h"
#include "values/value_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qalt;
  fuzz::FuzzInput input(data, size);
  const std::span<const ParameterRule> rules = ParameterRules();
  const ParameterRule& rule = rules[input.Word() % rules.size()];
  ValueStore store{CatalogueValueSets()};
  // As a drive's reply, which may hold anything: the signed number is not needed to check.
  store.StoreDriveText(rule.number, input.Text(input.Byte() % 6), SignedReading::Keep);
  for (const int sheet : {3, 4, 7}) store.RuntimeLimits.ApplyMaxSpeed(sheet, input.Word());
  store.RuntimeLimits.Pn403Min = input.Word();
  const std::string entry = input.Rest();

  try {
    const EditVerdict verdict = CheckEdit(rule, entry, store);
    if (verdict.kind == EditVerdict::Accepted) {
      if (!IsValueText(verdict.valueText)) std::abort();
      store.StoreEnteredText(rule.number, verdict.valueText);
      if (CheckEdit(rule, entry, store).kind != EditVerdict::Unchanged) std::abort();
    }
    if (verdict.kind == EditVerdict::Rejected && verdict.message.empty()) std::abort();
  } catch (const ConversionError&) {
  }
  return 0;
}
