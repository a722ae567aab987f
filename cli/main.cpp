// qaltctl: the command-line companion of QALT/B Setup.
#include <QCoreApplication>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/drive_connection.h"
#include "cli/exit_codes.h"
#include "cli/failures.h"
#include "cli/file_commands.h"
#include "cli/monitor_command.h"
#include "cli/ports_command.h"
#include "cli/show_command.h"
#include "cli/usage_text.h"
#include "commands/atomic_file.h"
#include "commands/parameter_file_reader.h"
#include "core/version.h"
#include "link/drive_link.h"
#include "link/serial_backend.h"

namespace {

using namespace qalt::cli;

ExitCode Dispatch(const CliOptions& options) {
  if (options.command == "show") return RunShow(options, std::cout);
  if (options.command == "diff") return RunDiff(options, std::cout, std::cerr);
  if (options.command == "ports") return RunPorts(options.arguments, std::cout, std::cerr);
  if (options.port.empty()) throw UsageError(options.command + " needs --port PORT");
  DriveConnection session(options.port);
  if (options.command == "probe") return RunProbe(session, options.arguments, std::cout);
  if (options.command == "read") return RunRead(session, options.arguments, std::cout);
  if (options.command == "write") {
    return RunWrite(session, options.arguments, std::cout, std::cerr);
  }
  if (options.command == "set") return RunSet(session, options.arguments, std::cout, std::cerr);
  if (options.command == "save") return RunSave(session, options.arguments, std::cout, std::cerr);
  if (options.command == "load") return RunLoad(session, options.arguments, std::cout, std::cerr);
  if (options.command == "monitor") {
    return RunMonitor(session, options.arguments, std::cout, std::cerr);
  }
  throw UsageError("unknown command " + options.command);
}

ExitCode Complain(const std::exception& error, ExitCode code) {
  std::cerr << "qaltctl: " << error.what() << '\n';
  return code;
}

int Run(const std::vector<std::string>& args) {
  try {
    const CliOptions options = ParseCliOptions(args);
    if (options.help) {
      std::cout << UsageText();
      return kExitSuccess;
    }
    if (options.version) {
      std::cout << qalt::VersionLine("qaltctl");
      return kExitSuccess;
    }
    return Dispatch(options);
  } catch (const UsageError& error) {
    std::cerr << "qaltctl: " << error.what() << " (see qaltctl --help)\n";
    return kExitUsage;
  } catch (const ConnectionTimeOutError& error) {
    std::cerr << error.what() << '\n';
    return kExitDriveFault;
  } catch (const qalt::SerialPortError& error) {
    return Complain(error, kExitDriveFault);
  } catch (const qalt::DriveNotRespondingError& error) {
    return Complain(error, kExitDriveFault);
  } catch (const DriveReplyError& error) {
    return Complain(error, kExitDriveFault);
  } catch (const qalt::FileWriteError& error) {
    return Complain(error, kExitUsage);
  } catch (const qalt::ParameterFileError& error) {
    return Complain(error, kExitUsage);
  } catch (const std::exception& error) {
    // What is left is a text the user gave, typed or in a file, that is not a number.
    return Complain(error, kExitUsage);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Qt SerialPort wants an application object; nothing here runs its event loop.
  QCoreApplication application(argc, argv);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
