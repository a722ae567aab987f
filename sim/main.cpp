// SPDX-License-Identifier: GPL-3.0-or-later
// qalt-drive-sim: a simulated QALT/B drive on a pseudo-terminal. Prints the device path as its
// first line, then answers requests on it until SIGINT or SIGTERM.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/version.h"
#include "parameter_files/parameter_file_reader.h"
#include "sim/drive_simulator.h"
#include "sim/frame_log.h"
#include "sim/posix/pty_server.h"
#include "sim/simulator_options.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

void LoadValues(qalt::DriveSimulator& drive, const std::string& path) {
  try {
    drive.LoadValueFile(path);
  } catch (const qalt::ParameterFileError& error) {
    throw qalt::UsageError(error.what());  // it names the file
  }
}

// Writes every frame the drive takes in to the log file as it comes, so that the file can be
// followed while the drive runs.
void LogFramesTo(qalt::DriveSimulator& drive, std::ofstream& log, const std::string& path) {
  log.open(path, std::ios::trunc);
  if (!log) throw qalt::UsageError("Cannot write the log file '" + path + "'");
  drive.OnFrameReceived([&log](const qalt::ReceivedFrame& received) {
    log << qalt::FrameLogLine(received) << std::endl;
  });
}

}  // namespace

int main(int argc, char** argv) {
  qalt::SimulatorOptions options;
  try {
    options = qalt::ParseSimulatorOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const qalt::UsageError& error) {
    std::cerr << "qalt-drive-sim: " << error.what() << " (see qalt-drive-sim --help)" << std::endl;
    return kExitUsage;
  }
  if (options.showHelp) {
    std::cout << qalt::SimulatorUsage();
    return 0;
  }
  if (options.showVersion) {
    std::cout << qalt::VersionLine("qalt-drive-sim");
    return 0;
  }
  try {
    qalt::SteadyClock clock;
    std::ofstream log;  // outlives the drive that writes to it
    qalt::DriveSimulator drive(clock, options.modelText);
    drive.Faults() = options.faults;
    if (options.valuesFile) LoadValues(drive, *options.valuesFile);
    if (options.logFile) LogFramesTo(drive, log, *options.logFile);
    qalt::PtyServer server(drive, clock, options.paceAtWireRate);
    std::cout << server.DevicePath() << std::endl;
    server.ServeUntilStopped();
    return 0;
  } catch (const qalt::UsageError& error) {
    std::cerr << "qalt-drive-sim: " << error.what() << std::endl;
    return kExitUsage;
  } catch (const std::exception& error) {
    std::cerr << "qalt-drive-sim: " << error.what() << std::endl;
    return kExitFailure;
  }
}
