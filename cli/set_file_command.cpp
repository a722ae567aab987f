// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/set_file_command.h"

#include "core/usage_error.h"
#include "editing/parameter_rules.h"
#include "editing/speed_limit_check.h"
#include "parameter_files/edited_parameter_file.h"
#include "values/parameter_number.h"

namespace qalt::cli {

// Changes one parameter in a parameter file with no drive involved. The name is checked first,
// then the file is loaded, the value entered, and the file saved only on an Accepted verdict.
// Exactly three arguments mean a file; any other count, even zero, is left to the drive form.
bool SetNeedsDrive(const std::vector<std::string>& args) {
  return args.size() != 3;
}

ExitCode RunSetFile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3) {
    throw UsageError("set FILE needs a parameter and a value, e.g. set drive.qalt Pn100 2000");
  }
  const auto number = ParseParameterName(args[1]);
  // The test of `number` must come first, since HasSlot dereferences it. A bad name throws here,
  // before the file is opened.
  if (!number || !HasSlot(*number)) throw UsageError("not a parameter: " + args[1]);
  if (!FindRule(*number)) throw UsageError(ParameterName(*number) + " cannot be edited");
  EditedParameterFile file(args[0]);
  const EditVerdict verdict = file.Enter(*number, args[2]);
  const std::string name = ParameterName(*number);
  switch (verdict.kind) {
    case EditVerdict::Unchanged:
      out << name << ' ' << verdict.valueText << " (unchanged)\n";
      return kExitSuccess;
    case EditVerdict::Rejected:
      err << "qaltctl: " << verdict.message << ": " << args[2] << " for " << name
          << "; the file was not changed\n";
      return kExitRefused;
    case EditVerdict::Accepted:
      break;
  }
  file.Save();
  out << name << ' ' << verdict.valueText << '\n';
  // A lower Pn904 changes no other value: those it leaves outside its limits are said.
  const std::vector<OutsideSpeedLimit> outside = ValuesOutsideSpeedLimits(file.Values());
  // The new value is already saved at this point, so this is a warning and the exit code stays
  // success.
  if (!outside.empty()) {
    err << "qaltctl: " << OutsideSpeedLimitsMessage(file.Values(), outside).English() << '\n';
  }
  return kExitSuccess;
}

}  // namespace qalt::cli
