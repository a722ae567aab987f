// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/prepared_command.h"
#include "report/commissioning_report.h"

namespace qalt::cli {

// qaltctl report [--lang en|zh] [--note TEXT] PDF [FILE]: the commissioning report of the drive,
// or of the values of the parameter file FILE, as a PDF. PDF gets ".pdf" unless it ends in it.

// Writes the report's PDF as `pdfPath`.
using ReportWriter =
    std::function<void(const CommissioningReport& report, const std::string& pdfPath)>;

// Whether the arguments name no parameter file, so that the values come from a drive.
bool ReportNeedsDrive(const std::vector<std::string>& args);

// The report command, its pages written by `write`; needs Qt Gui, so only the report program
// makes it.
PreparedCommand PrepareReport(const CliOptions& options, ReportWriter write);

// The report command as qaltctl runs it: the report program beside qaltctl, which has the fonts
// and Qt Gui that qaltctl does without, given the same command line.
PreparedCommand PrepareReportHandOver(const CliOptions& options);

// The program that makes reports, qalt-report, named for the system ("qalt-report.exe").
std::string ReportProgramName();

}  // namespace qalt::cli
