#include "cli/commands.h"

#include "cli/cli_options.h"
#include "cli/failures.h"
#include "editing/edit_check.h"
#include "editing/parameter_rules.h"
#include "editing/sheet_refresh.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt::cli {
namespace {

std::uint16_t ParameterArgument(const std::string& text) {
  const auto number = ParseParameterName(text);
  if (!number || !HasSlot(*number)) throw UsageError("not a parameter: " + text);
  return *number;
}

}  // namespace

ExitCode RunProbe(DriveConnection& session, const std::vector<std::string>& args,
                  std::ostream& out) {
  if (!args.empty()) throw UsageError("probe takes no arguments");
  session.Connect();
  out << "connected\n";
  return kExitSuccess;
}

ExitCode RunRead(DriveConnection& session, const std::vector<std::string>& args,
                 std::ostream& out) {
  if (args.empty()) throw UsageError("read needs at least one parameter, e.g. Pn904");
  std::vector<std::uint16_t> numbers;
  for (const std::string& arg : args) numbers.push_back(ParameterArgument(arg));
  session.Connect();
  for (const std::uint16_t number : numbers) {
    out << ParameterName(number) << ' ' << ReadValueText(session.Link(), number) << '\n';
  }
  return kExitSuccess;
}

ExitCode RunWrite(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err) {
  if (args.size() != 2)
    throw UsageError("write needs a parameter and a value text, e.g. Pn100 07D0");
  const std::uint16_t number = ParameterArgument(args[0]);
  if (!IsValueText(args[1])) {
    throw UsageError("not a value text: " + args[1] + " (four hexadecimal digits, e.g. 07D0)");
  }
  session.Connect();
  if (session.Link().WriteParameter(number, args[1]) != 0) {
    err << "qaltctl: the drive refused " << args[1] << " for " << ParameterName(number) << '\n';
    return kExitRefused;
  }
  out << ParameterName(number) << ' ' << args[1] << '\n';
  return kExitSuccess;
}

namespace {

// The stored value and the run-time limits as the grid would hold them after a refresh.
void ReadForCheck(DriveLink& link, const ParameterRule& rule, ValueStore& store) {
  store.StoreDriveText(rule.number, ReadValueText(link, rule.number));
  if (!rule.min.runtime && !rule.max.runtime) return;
  store.StoreDriveText(904, ReadValueText(link, 904));
  ApplyMaxSpeedLimits(store, static_cast<std::uint16_t>(rule.number / 100));
}

}  // namespace

ExitCode RunSet(DriveConnection& session, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err) {
  if (args.size() != 2) throw UsageError("set needs a parameter and a value, e.g. Pn100 2000");
  const std::uint16_t number = ParameterArgument(args[0]);
  const ParameterRule* rule = FindRule(number);
  if (!rule) throw UsageError(ParameterName(number) + " cannot be edited");
  session.Connect();
  ValueStore store;
  InterpretDriveReplies([&] { ReadForCheck(session.Link(), *rule, store); });
  const EditVerdict verdict = CheckEdit(*rule, args[1], store);
  const std::string name = ParameterName(number);
  switch (verdict.kind) {
    case EditVerdict::Unchanged:
      out << name << ' ' << verdict.valueText << " (unchanged)\n";
      return kExitSuccess;
    case EditVerdict::Rejected:
      err << verdict.message << '\n';
      return kExitRefused;
    case EditVerdict::Accepted:
      break;
  }
  store.StoreEnteredText(number, verdict.valueText);
  if (session.Link().WriteParameter(number, verdict.valueText) != 0) {
    err << "qaltctl: the drive refused " << verdict.valueText << " for " << name << '\n';
    return kExitRefused;
  }
  out << name << ' ' << verdict.valueText << '\n';
  return kExitSuccess;
}

}  // namespace qalt::cli
