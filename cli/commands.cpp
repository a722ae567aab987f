#include "cli/commands.h"

#include "cli/cli_options.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt::cli {
namespace {

std::uint16_t ParameterArgument(const std::string& text) {
  const auto number = ParseParameterName(text);
  if (!number || !HasSlot(*number)) throw UsageError("not a parameter: " + text);
  return *number;
}

}  // namespace

ExitCode RunProbe(DriveSession& session, const std::vector<std::string>& args, std::ostream& out) {
  if (!args.empty()) throw UsageError("probe takes no arguments");
  session.Connect();
  out << "connected\n";
  return kExitSuccess;
}

ExitCode RunRead(DriveSession& session, const std::vector<std::string>& args, std::ostream& out) {
  if (args.empty()) throw UsageError("read needs at least one parameter, e.g. Pn904");
  std::vector<std::uint16_t> numbers;
  for (const std::string& arg : args) numbers.push_back(ParameterArgument(arg));
  session.Connect();
  for (const std::uint16_t number : numbers) {
    out << ParameterName(number) << ' ' << session.Link().ReadParameter(number) << '\n';
  }
  return kExitSuccess;
}

ExitCode RunWrite(DriveSession& session, const std::vector<std::string>& args, std::ostream& out,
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

}  // namespace qalt::cli
