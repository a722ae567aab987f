// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report_command.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>

#include "catalogue/catalogue.h"
#include "cli/failures.h"
#include "cli/file_model.h"
#include "cli/show_command.h"
#include "cli/terminal_progress.h"
#include "core/option_reader.h"
#include "core/shared_state.h"
#include "parameter_files/edited_parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "report/report_reading.h"
#include "storage/journal_writer.h"
#include "storage/window_language.h"
#include "values/value_store.h"

namespace qalt::cli {
namespace {

// A report reads a few hundred parameters, each within the protocol's bounded resends: seconds,
// or a minute on a bad line.
constexpr int kReportProgramLimitMs = 10 * 60 * 1000;
// Bounds the wait for the killed program to go away, so that even then the command returns.
constexpr int kReportProgramKillMs = 5000;

// An empty `file` means that the report is made from a drive; the rest of the code chooses its way
// by that alone.
struct ReportOptions {
  std::string pdf;
  std::string file;
  // Without --lang, the window's language.
  std::optional<std::int32_t> language;
  std::string note;

  // Looked up when the report is made, not when the arguments are parsed.
  std::int32_t Language() const { return language ? *language : WindowLanguage(); }
};

ReportOptions ParseReportOptions(const std::vector<std::string>& args) {
  ReportOptions options;
  OptionReader reader("report");
  reader
      .Value("--lang", "LANG", "en or zh",
             [&](const std::string& language) {
               if (language != "en" && language != "zh") throw UsageError("--lang takes en or zh");
               options.language = language == "en" ? kEnglish : kTraditionalChinese;
             })
      .Value("--note", "TEXT", "the note at the report's end",
             [&](const std::string& note) { options.note = note; });
  // The names are told apart by position: the PDF comes first, then the optional parameter file.
  // "report out.pdf saved" writes out.pdf from the file saved.
  const std::vector<std::string> names = reader.Read(args, Positionals::kCollected);
  if (names.empty()) throw UsageError("report needs a PDF file name, e.g. report drive.pdf");
  // names[2] is the first name too many, so that is the one the message shows.
  if (names.size() > 2) throw UsageError("report does not take " + names[2]);
  options.pdf = names[0];
  if (names.size() == 2) options.file = names[1];
  return options;
}

bool EndsInPdf(const std::string& name) {
  // Without this check the subtraction below would wrap around for a short name and substr would
  // throw.
  if (name.size() < 4) return false;
  std::string end = name.substr(name.size() - 4);
  // Makes "Drive.PDF" count as a PDF name. The characters go through unsigned char because tolower
  // is undefined for negative values, which bytes outside ASCII can have as plain char.
  std::transform(end.begin(), end.end(), end.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return end == ".pdf";
}

// ".pdf" is appended to any other name, so that a parameter file named first by mistake is
// never written over.
std::string WithPdfExtension(const std::string& name) {
  // "drive" becomes "drive.pdf" and "backup.txt" becomes "backup.txt.pdf".
  return EndsInPdf(name) ? name : name + ".pdf";
}

std::string Now() {
  return IsoTimeWithOffset(QDateTime::currentDateTime()).toStdString();
}

ExitCode ReportFromFile(const ReportOptions& options, const ReportWriter& write,
                        std::ostream& out) {
  ValueStore store{CatalogueValueSets()};
  // The store has to be filled first: the speed limits, the model and the report are all taken
  // from what it holds.
  StoreCheckedRecords(ReadParameterFile(options.file), store);
  ApplyFileSpeedLimits(store);
  ReportIdentity identity;
  // The origin is set only for a file; a report from a drive keeps the default of ReportIdentity
  // and fills in the port instead.
  identity.origin = ReportOrigin::File;
  identity.file = options.file;
  identity.date = Now();
  identity.model = ModelOfFile(store);
  const std::string pdf = WithPdfExtension(options.pdf);
  write(MakeCommissioningReport(identity, store, {}, options.Language(), options.note), pdf);
  out << "Wrote the report of " << options.file << " to " << pdf << '\n';
  return kExitSuccess;
}

DriveCommand ReportFromDrive(const ReportOptions& options, const ReportWriter& write) {
  // The options and the writer are captured by copy, since the command runs after the function
  // that made it has returned.
  return [options, write](DriveConnection& session, CommandIo& io) {
    session.Connect();
    ValueStore store{CatalogueValueSets()};
    ReportIdentity identity;
    identity.port = session.PortName();
    // Only the reading is wrapped, so an error while making or writing the PDF doesn't pass
    // through the interpretation of drive replies.
    InterpretDriveReplies([&] {
      ProgressScope progress(io.progress, "Downloading Parameters...");
      identity.model = ReadReportValues(session.Link(), store, progress.Step());
    });
    // Taken once the values are in, so the date marks the end of the reading, not its start.
    identity.date = Now();
    const std::string pdf = WithPdfExtension(options.pdf);
    write(MakeCommissioningReport(identity, store, {}, options.Language(), options.note), pdf);
    io.out << "Wrote the report of the drive on " << session.PortName() << " to " << pdf << '\n';
    return kExitSuccess;
  };
}

// Rebuilds the command line for the report program, for example "--port COM3 --reply-timeout 500
// report drive.pdf". Only the ports, the reply timeout, the command and its arguments are handed
// over; any further option the report program should see must be added here. Each argument is a
// list entry of its own, so names with spaces need no quoting.
QStringList ArgumentsOf(const CliOptions& options) {
  QStringList arguments;
  for (const std::string& port : options.ports)
    arguments << "--port" << QString::fromStdString(port);
  arguments << "--reply-timeout" << QString::number(options.replyTimeout.count());
  arguments << QString::fromStdString(options.command);
  for (const std::string& argument : options.arguments)
    arguments << QString::fromStdString(argument);
  return arguments;
}

// Beside qaltctl in a build, or where the window program's package installs it.
QString FindReportProgram() {
  const QString here = QCoreApplication::applicationDirPath();
  const QStringList folders = {here, QDir(here).filePath("../libexec/qalt")};
  // With folders given, findExecutable looks in those alone and not along PATH. The result is
  // empty when the program is in neither.
  return QStandardPaths::findExecutable(QString::fromStdString(ReportProgramName()), folders);
}

void CheckOnePort(const CliOptions& options) {
  // No port at all passes this check; only a second port or --json is refused here.
  if (options.ports.size() > 1 || options.json) {
    throw UsageError("report is made of one drive: give one --port, and no --json");
  }
}

}  // namespace

std::string ReportProgramName() {
#ifdef _WIN32
  return "qalt-report.exe";
#else
  return "qalt-report";
#endif
}

bool ReportNeedsDrive(const std::vector<std::string>& args) {
  // Parses everything, so wrong arguments throw here instead of giving an answer.
  return ParseReportOptions(args).file.empty();
}

// Fills exactly one side of PreparedCommand: withoutDrive when a parameter file was named, onDrive
// otherwise. The port check comes after the file case, because a report from a file uses no port.
PreparedCommand PrepareReport(const CliOptions& options, ReportWriter write) {
  const ReportOptions report = ParseReportOptions(options.arguments);
  if (!report.file.empty()) {
    return {[report, write](std::ostream& out, std::ostream&) {
              return ReportFromFile(report, write, out);
            },
            {}};
  }
  CheckOnePort(options);
  return {{}, ReportFromDrive(report, write)};
}

PreparedCommand PrepareReportHandOver(const CliOptions& options) {
  ParseReportOptions(options.arguments);  // a usage error is told before anything starts
  if (ReportNeedsDrive(options.arguments)) CheckOnePort(options);
  // Goes out as withoutDrive even when the report is read from a drive: the started program opens
  // the port itself, so this process must not hold a connection to it.
  return {[arguments = ArgumentsOf(options)](std::ostream&, std::ostream& err) {
            const QString program = FindReportProgram();
            if (program.isEmpty()) {
              err << "qaltctl: report needs " << ReportProgramName()
                  << ", which comes with the window program (the qalt package)\n";
              return kExitUsage;
            }
            QProcess process;
            // The report program writes straight to this program's output and error streams, so
            // its messages appear as they come and nothing has to be read from a pipe here.
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.setInputChannelMode(QProcess::ForwardedInputChannel);
            process.start(program, arguments);
            // The report program bounds each of its own waits on the drive; this bound only
            // ends a report program that hangs for another reason.
            if (!process.waitForFinished(kReportProgramLimitMs)) {
              process.kill();
              process.waitForFinished(kReportProgramKillMs);
              // 600000 ms divided by 60000 gives the 10 minutes in the message, which therefore
              // follows the constant.
              err << "qaltctl: " << ReportProgramName() << " did not finish within "
                  << kReportProgramLimitMs / 60000 << " minutes\n";
              return kExitDriveFault;
            }
            // exitCode means something only after a normal exit, so a crash has to be sorted out
            // first.
            if (process.exitStatus() != QProcess::NormalExit) {
              err << "qaltctl: " << ReportProgramName() << " did not finish\n";
              return kExitDriveFault;
            }
            // The report program's code becomes this command's own, so both programs must give the
            // same numbers the same meaning.
            return static_cast<ExitCode>(process.exitCode());
          },
          {}};
}

}  // namespace qalt::cli
