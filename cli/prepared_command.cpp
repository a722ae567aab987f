#include "cli/prepared_command.h"

#include "cli/commands.h"
#include "cli/file_commands.h"
#include "cli/history_command.h"
#include "cli/monitor_command.h"
#include "cli/named_diff.h"
#include "cli/ports_command.h"
#include "cli/show_command.h"
#include "serial/app_data.h"

namespace qalt::cli {
namespace {

PreparedCommand WithoutDrive(const CliOptions& options) {
  const std::vector<std::string>& args = options.arguments;
  if (options.command == "ports") {
    return {[args, json = options.json](std::ostream& out, std::ostream& err) {
              return RunPorts(args, json, out, err);
            },
            {}};
  }
  if (options.command == "history") {
    return {[args](std::ostream& out, std::ostream& err) {
              return RunHistory(args, JournalPath().toStdString(), out, err);
            },
            {}};
  }
  if (options.command == "show" && !ShowNeedsDrive(args)) {
    return {[args](std::ostream& out, std::ostream&) { return RunShowFile(args, out); }, {}};
  }
  if (options.command == "diff" && WantsNamedDiff(args) && NamedDiffFileCount(args) == 2) {
    return {[args](std::ostream& out, std::ostream&) { return RunNamedDiffFiles(args, out); }, {}};
  }
  if (options.command == "diff" && !WantsNamedDiff(args) && args.size() == 2) {
    return {
        [args](std::ostream& out, std::ostream&) { return RunDiffFiles(args[0], args[1], out); },
        {}};
  }
  return {};
}

void RequirePort(const CliOptions& options) {
  if (!options.ports.empty()) return;
  if (options.command == "show") throw UsageError("show needs a parameter file or --port PORT");
  if (options.command == "diff") {
    throw UsageError("diff FILE needs --port PORT; diff FILE1 FILE2 compares two files");
  }
  throw UsageError(options.command + " needs --port PORT");
}

DriveCommand PrepareMonitorOnOnePort(const CliOptions& options) {
  if (options.ports.size() > 1 || options.json) {
    throw UsageError("monitor watches one drive: give one --port, and no --json");
  }
  return PrepareMonitor(options.arguments);
}

}  // namespace

PreparedCommand PrepareCommand(const CliOptions& options) {
  if (PreparedCommand portless = WithoutDrive(options); portless.withoutDrive) return portless;
  const std::string& name = options.command;
  const std::vector<std::string>& args = options.arguments;
  const std::size_t files =
      name == "diff" && WantsNamedDiff(args) ? NamedDiffFileCount(args) : args.size();
  if (name == "diff" && files != 1) {
    throw UsageError("diff needs a parameter file and --port PORT, or two parameter files");
  }
  RequirePort(options);
  if (name == "probe") return {{}, PrepareProbe(args)};
  if (name == "read") return {{}, PrepareRead(args)};
  if (name == "write") return {{}, PrepareWrite(args)};
  if (name == "set") return {{}, PrepareSet(args)};
  if (name == "save") return {{}, PrepareSave(args, options.ports.size())};
  if (name == "load") return {{}, PrepareLoad(args)};
  if (name == "diff")
    return {{}, WantsNamedDiff(args) ? PrepareNamedDiff(args) : PrepareDiff(args)};
  if (name == "show") return {{}, PrepareShow(args)};
  if (name == "monitor") return {{}, PrepareMonitorOnOnePort(options)};
  throw UsageError("unknown command " + name);
}

}  // namespace qalt::cli
