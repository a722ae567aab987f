// qaltctl: the command-line companion of QALT/B Setup.
#include <QCoreApplication>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/drive_session.h"
#include "cli/exit_codes.h"
#include "cli/file_commands.h"
#include "cli/monitor_command.h"
#include "cli/show_command.h"
#include "link/drive_link.h"
#include "link/serial_backend.h"

namespace {

using namespace qalt::cli;

ExitCode Dispatch(const CliOptions& options) {
  if (options.command == "show") return RunShow(options, std::cout);
  if (options.command == "diff") return RunDiff(options, std::cout, std::cerr);
  if (options.port.empty()) throw UsageError(options.command + " needs --port PORT");
  DriveSession session(options.port);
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

int Run(const std::vector<std::string>& args) {
  try {
    const CliOptions options = ParseCliOptions(args);
    if (options.help) {
      std::cout << UsageText();
      return kExitSuccess;
    }
    return Dispatch(options);
  } catch (const UsageError& error) {
    std::cerr << "qaltctl: " << error.what() << " (see qaltctl --help)\n";
    return kExitUsage;
  } catch (const ConnectionTimeOutError& error) {
    std::cerr << error.what() << '\n';
    return kExitPortError;
  } catch (const qalt::SerialPortError& error) {
    std::cerr << "qaltctl: " << error.what() << '\n';
    return kExitPortError;
  } catch (const qalt::DriveNotRespondingError& error) {
    std::cerr << "qaltctl: " << error.what() << '\n';
    return kExitPortError;
  } catch (const std::exception& error) {
    std::cerr << "qaltctl: " << error.what() << '\n';
    return kExitUsage;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Qt SerialPort wants an application object; nothing here runs its event loop.
  QCoreApplication application(argc, argv);
  return Run(std::vector<std::string>(argv + 1, argv + argc));
}
