// SPDX-License-Identifier: GPL-3.0-or-later
// qalt-report: makes the PDF of `qaltctl report`, which hands its command line over to it. Apart
// from qaltctl because pages need Qt Gui and fonts, which a server running qaltctl does without.
#include <QGuiApplication>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/auto_port.h"
#include "cli/cli_options.h"
#include "cli/drive_connection.h"
#include "cli/failures.h"
#include "cli/report_command.h"
#include "cli/terminal_progress.h"
#include "parameter_files/atomic_file.h"
#include "printing/report_painter.h"
#include "storage/app_data.h"
#include "storage/journal_writer.h"

namespace {

using namespace qalt::cli;

void WritePdf(const qalt::CommissioningReport& report, const std::string& path) {
  const QByteArray pdf = qalt::ReportPdf(report);
  qalt::WriteFileAtomically(path, std::string_view(pdf.constData(), std::size_t(pdf.size())));
}

ExitCode Dispatch(const CliOptions& options) {
  if (options.command != "report") throw UsageError("qalt-report makes reports only");
  const PreparedCommand command = PrepareReport(options, WritePdf);
  if (command.withoutDrive) return command.withoutDrive(std::cout, std::cerr);
  if (options.ports.empty()) throw UsageError("report needs a parameter file or --port PORT");
  const std::vector<std::string> ports = ResolveAutoPort(options.ports, std::cerr);
  qalt::JournalWriter journal(qalt::JournalPath().toStdString());
  DriveConnection session(ports.front(), &journal, options.replyTimeout);
  TerminalProgress progress(std::cerr);
  CommandIo io{std::cout, std::cerr, progress, {}};
  return command.onDrive(session, io);
}

}  // namespace

int main(int argc, char** argv) {
  // The pages are drawn off screen: a report needs no display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  try {
    return Dispatch(ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc)));
  } catch (...) {
    const Failure failure = FailureOf(std::current_exception());
    Complain(failure, std::cerr);
    return failure.code;
  }
}
