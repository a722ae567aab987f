// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/version.h"
#include "support/qaltctl_process.h"

namespace qalt {

// `cmake --install` into a fresh prefix: every file the menu entry, the manuals and the bash
// completion name is installed where they say, and the installed programs run.
class TestInstall : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this slot once before the others and, if it fails, skips the rest, so each test
  // may assume a finished install. A slot ending in _data supplies the rows for the slot of the
  // same name.
  void initTestCase();
  void programsPrintTheirVersion_data();
  void programsPrintTheirVersion();
  void menuEntryStartsTheProgramWithItsIcon();
  void installedQaltctlFindsTheReportProgram();
  void manualsNameInstalledFiles_data();
  void manualsNameInstalledFiles();
  void manualsHaveTheirSectionsInOrder_data();
  void manualsHaveTheirSectionsInOrder();
  void completionOffersWhatQaltctlTakes_data();
  void completionOffersWhatQaltctlTakes();

 private:
  using Run = test::QaltctlResult;
  static Run Start(const QString& program, const QStringList& arguments);
  QString Installed(const QString& relative) const {
    return QDir(prefix_.path()).filePath(relative);
  }
  // One section of a manual page's source, up to the next.
  static QString Section(const QString& page, const QString& name) {
    // A name of two words is quoted.
    const QString heading = name.contains(' ') ? '"' + name + '"' : name;
    // The newline closes the match, so a name is found only as the whole heading, not as the first
    // word of a longer one.
    const qsizetype start = page.indexOf(".SH " + heading + "\n");
    // A section that is missing reads as empty text. Callers that loop over matches therefore also
    // count them, or a lost section would pass unnoticed.
    if (start < 0) return {};
    return page.mid(start, page.indexOf("\n.SH ", start + 1) - start);
  }
  // A manual page's source, unpacked.
  QString ManualSource(const QString& program) const;
  // Roff source as plain text, near enough to find an option or a command in it.
  static QString WithoutFontChanges(QString roff) {
    // Turns \fB\-\-port\fR into --port. The font changes go first; the escaped hyphens are then
    // made plain, so that options can be compared with the spelling in --help.
    static const QRegularExpression font(R"(\\f[BIRP]|\\[,/])");
    return roff.remove(font).replace("\\-", "-");
  }

  // Filled once by initTestCase and shared by all tests, which read from it; the report test also
  // writes its PDF here. The folder is deleted with the test object.
  QTemporaryDir prefix_;
};

TestInstall::Run TestInstall::Start(const QString& program, const QStringList& arguments) {
  return test::RunProgram(program, arguments);
}

QString TestInstall::ManualSource(const QString& program) const {
  // -dc unpacks to standard output and leaves the installed .gz in place for the later checks. A
  // failed run gives an empty string, which the callers test for before they look at the text.
  const Run unpacked = Start("gzip", {"-dc", Installed("share/man/man1/" + program + ".1.gz")});
  return unpacked.exitCode == 0 ? unpacked.out : QString();
}

void TestInstall::initTestCase() {
  QVERIFY(prefix_.isValid());
  // The caller's environment has to name the cmake program and a build tree that is already built,
  // since --install only copies. --prefix overrides the prefix the tree was configured with, so
  // nothing lands in the real one.
  const Run install =
      Start(qEnvironmentVariable("QALT_CMAKE"),
            {"--install", qEnvironmentVariable("QALT_BUILD_DIR"), "--prefix", prefix_.path()});
  QVERIFY2(install.exitCode == 0, qPrintable(install.err));
}

void TestInstall::programsPrintTheirVersion_data() {
  QTest::addColumn<QString>("program");
  for (const char* program : {"qalt", "qaltctl", "qalt-drive-sim"}) {
    QTest::newRow(program) << QString(program);
  }
}

void TestInstall::programsPrintTheirVersion() {
  QFETCH(QString, program);
  // Started by its full path, so another copy of the program on the PATH cannot answer in its
  // place.
  const Run run = Start(Installed("bin/" + program), {"--version"});
  QCOMPARE(run.exitCode, 0);
  QCOMPARE(run.out, QString::fromStdString(VersionLine(program.toStdString())));
  // The comparison above takes its expected text from VersionLine; this one ties the line to
  // QALT_VERSION itself, so a wrong version inside VersionLine would still be noticed.
  QVERIFY(run.out.endsWith(" " + QString(QALT_VERSION) + "\n"));
}

// The report program is installed out of the PATH; the installed qaltctl finds it there.
void TestInstall::installedQaltctlFindsTheReportProgram() {
  // Checked before qaltctl is run, so a report program that is absent or not executable fails here
  // and not as a less clear error of the report command.
  QVERIFY(QFileInfo(Installed("libexec/qalt/qalt-report")).isExecutable());
  const QString pdf = QDir(prefix_.path()).filePath("report.pdf");
  const Run run =
      Start(Installed("bin/qaltctl"),
            {"report", pdf, qEnvironmentVariable("QALT_FIXTURES") + "/drive_0071.qalt"});
  QVERIFY2(run.exitCode == 0, qPrintable(run.err));
  QFile written(pdf);
  QVERIFY(written.open(QIODevice::ReadOnly));
  // Every PDF starts with these five bytes. An exit code of 0 alone would not show that a document
  // was written.
  QVERIFY(written.read(5) == "%PDF-");
}

void TestInstall::menuEntryStartsTheProgramWithItsIcon() {
  const QString entryPath = Installed("share/applications/qalt.desktop");
  QVERIFY(QFileInfo::exists(entryPath));
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  // The validator is optional: on a machine without it this check is left out and the rest of the
  // test still runs. Where it exists, any output counts as a failure, even with exit code 0.
  if (!validator.isEmpty()) {
    const Run validation = Start(validator, {entryPath});
    QVERIFY2(validation.exitCode == 0 && validation.out.isEmpty(), qPrintable(validation.out));
  }

  QSettings entry(entryPath, QSettings::IniFormat);
  entry.beginGroup("Desktop Entry");
  // Only the first word of Exec is the program; placeholders or arguments may follow it. It is
  // looked up under bin, so Exec has to hold a bare name and not a path.
  const QString program = entry.value("Exec").toString().section(' ', 0, 0);
  QVERIFY(QFileInfo(Installed("bin/" + program)).isExecutable());
  const QString icon = entry.value("Icon").toString();
  QVERIFY(QFileInfo::exists(Installed("share/icons/hicolor/scalable/apps/" + icon + ".svg")));
  const QDir hicolor(Installed("share/icons/hicolor"));
  int sizes = 0;
  // The pattern takes folders such as 48x48 and passes over scalable, which has no x in its name.
  for (const QString& folder : hicolor.entryList({"*x*"}, QDir::Dirs)) {
    const QImage picture(hicolor.filePath(folder + "/apps/" + icon + ".png"));
    QVERIFY2(!picture.isNull(), qPrintable(folder));
    // The folder name is the expected size: a picture in 48x48 has to measure 48 by 48 pixels, so
    // an icon installed in the wrong folder fails.
    QCOMPARE(QString("%1x%2").arg(picture.width()).arg(picture.height()), folder);
    ++sizes;
  }
  // Without a lower bound the loop could find no folder at all and the test would still pass.
  QVERIFY(sizes >= 4);
}

void TestInstall::manualsNameInstalledFiles_data() {
  QTest::addColumn<QString>("program");
  for (const char* program : {"qalt", "qaltctl", "qalt-drive-sim"}) {
    QTest::newRow(program) << QString(program);
  }
}

// The FILES and SEE ALSO sections of each page, and its synopsis taken from --help. FILES names
// what the programs keep for the user, which does not move with the prefix they are installed
// under.
void TestInstall::manualsNameInstalledFiles() {
  QFETCH(QString, program);
  const QString text = ManualSource(program);
  QVERIFY2(!text.isEmpty(), qPrintable(program));
  // Backslashes are removed from a copy, so a name written qalt\-drive\-sim matches the plain
  // program name. The text itself keeps them for the searches below.
  QVERIFY(QString(text).remove('\\').contains(".SH SYNOPSIS\n.B " + program));
  QVERIFY(text.contains(QString(QALT_VERSION)));

  const QString files = Section(text, "FILES");
  // Each file is the tag of an indented paragraph.
  static const QRegularExpression file(R"(^\.TP\n\.IR? (\S+))",
                                       QRegularExpression::MultilineOption);
  int named = 0;
  for (const QRegularExpressionMatch& match : file.globalMatch(files)) {
    const QString path = match.captured(1);
    QVERIFY2(path.startsWith("~/") || path.startsWith("/dev/"), qPrintable(path));
    ++named;
  }
  QVERIFY(named >= 1);
  // The configured prefix, the one of this install and the usual default must all be absent.
  // QALT_CONFIGURED_PREFIX has to be set: when empty it leaves just "/", which every path accepted
  // above contains, and the test would fail.
  for (const QString& prefix :
       {qEnvironmentVariable("QALT_CONFIGURED_PREFIX"), prefix_.path(), QString("/usr/local")}) {
    QVERIFY2(!files.contains(prefix + "/"), qPrintable(prefix));
  }
  static const QRegularExpression seeAlso(R"(^\.BR ([a-z\\-]+) \(1\))",
                                          QRegularExpression::MultilineOption);
  int references = 0;
  for (const QRegularExpressionMatch& match : seeAlso.globalMatch(Section(text, "SEE ALSO"))) {
    // Hyphens in the page are escaped, so qalt\-drive\-sim has to lose its backslashes before it
    // can be a file name.
    const QString name = match.captured(1).remove('\\');
    QVERIFY2(QFileInfo::exists(Installed("share/man/man1/" + name + ".1.gz")), qPrintable(name));
    ++references;
  }
  QVERIFY(references >= 2);
}

void TestInstall::manualsHaveTheirSectionsInOrder_data() {
  QTest::addColumn<QString>("program");
  QTest::addColumn<QStringList>("sections");
  const QStringList before{"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS"};
  const QStringList after{"EXIT STATUS", "FILES", "EXAMPLES"};
  QTest::newRow("qalt") << "qalt" << before + after;
  // COMMANDS stands between OPTIONS and EXIT STATUS, and only for qaltctl; the test below also
  // uses its presence to decide whether --help must list commands.
  QTest::newRow("qaltctl") << "qaltctl" << before + QStringList{"COMMANDS"} + after;
  QTest::newRow("qalt-drive-sim") << "qalt-drive-sim" << before + after;
}

// Each page has the sections a reader looks for, in the usual order; OPTIONS has every option of
// the program's --help and, for qaltctl, COMMANDS every command; and man finds nothing to warn of.
void TestInstall::manualsHaveTheirSectionsInOrder() {
  QFETCH(QString, program);
  QFETCH(QStringList, sections);
  const QString text = ManualSource(program);
  QVERIFY2(!text.isEmpty(), qPrintable(program));

  // Starting at -1 lets one comparison catch two faults: a missing heading is found at -1, which
  // is never greater than previous, and a misplaced one is found before its predecessor.
  qsizetype previous = -1;
  for (const QString& name : sections) {
    const QString heading = name.contains(' ') ? '"' + name + '"' : name;
    const qsizetype at = text.indexOf(".SH " + heading + "\n");
    QVERIFY2(at > previous, qPrintable(name));
    previous = at;
  }

  const Run help = Start(Installed("bin/" + program), {"--help"});
  QCOMPARE(help.exitCode, 0);
  // --help's blocks: "Options:" or "Commands:", then indented entries up to a blank line.
  const auto entries = [&help](const QString& block) {
    const qsizetype start = help.out.indexOf("\n" + block + ":\n");
    // A program without commands has no such block, and its empty list is compared with the
    // expected sections further down.
    if (start < 0) return QStringList();
    const qsizetype end = help.out.indexOf("\n\n", start + 1);
    QStringList found;
    // An entry begins after exactly two spaces and ends at the next double space or the line end:
    // "  --port PORT  text" gives "--port PORT". Lines indented further are continuations and do
    // not match.
    static const QRegularExpression entry(R"(^  (\S.*?)(?:  |$))",
                                          QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match :
         entry.globalMatch(help.out.mid(start, end < 0 ? -1 : end - start))) {
      found << match.captured(1);
    }
    return found;
  };
  const QString options = WithoutFontChanges(Section(text, "OPTIONS"));
  const QStringList helpOptions = entries("Options");
  QVERIFY(helpOptions.size() >= 2);
  for (const QString& entry : helpOptions) {
    // "--port PORT" or "--help, -h": every spelling of the option.
    for (const QString& spelling : entry.split(QRegularExpression("[, ]+"))) {
      // Splitting "--port PORT" also yields the placeholder PORT, which is not an option.
      if (!spelling.startsWith('-')) continue;
      // The whole option, not the start of a longer one (--silent in --silent-for).
      const QRegularExpression whole(
          "(^|[\\s,\\[])" + QRegularExpression::escape(spelling) + "([\\s,=\\]]|$)",
          QRegularExpression::MultilineOption);
      QVERIFY2(options.contains(whole), qPrintable(spelling));
    }
  }
  const QStringList commands = entries("Commands");
  // Works both ways: a COMMANDS section is expected exactly when --help lists commands.
  QCOMPARE(!commands.isEmpty(), sections.contains("COMMANDS"));
  const QString commandSection = WithoutFontChanges(Section(text, "COMMANDS"));
  for (const QString& command : commands) {
    QVERIFY2(commandSection.contains(".TP\n" + command + "\n"), qPrintable(command));
  }

  const QString man = QStandardPaths::findExecutable("man");
  if (!man.isEmpty()) {
    // -l reads the given file instead of searching the manual path, and --warnings sends formatter
    // complaints to the error output, which has to stay empty even when the exit code is 0.
    const Run rendered = Start(
        man, {"--warnings", "-l", "-Tutf8", Installed("share/man/man1/" + program + ".1.gz")});
    QCOMPARE(rendered.exitCode, 0);
    QVERIFY2(rendered.err.isEmpty(), qPrintable(rendered.err));
  }
  const QString lexgrog = QStandardPaths::findExecutable("lexgrog");
  if (!lexgrog.isEmpty()) {
    const Run names = Start(lexgrog, {Installed("share/man/man1/" + program + ".1.gz")});
    QVERIFY2(names.exitCode == 0 && names.out.contains(program + " - "), qPrintable(names.out));
  }
}

void TestInstall::completionOffersWhatQaltctlTakes_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QStringList>("offered");
  // The cursor is at the end of each line. The trailing blank matters: it starts a new, empty
  // word, so everything that fits there is offered.
  QTest::newRow("commands") << "qaltctl "
                            << QStringList{"ports", "probe", "read", "write", "set",    "monitor",
                                           "show",  "save",  "load", "diff",  "report", "history"};
  QTest::newRow("options") << "qaltctl --"
                           << QStringList{"--port", "--ports-from", "--reply-timeout",
                                          "--json", "--help",       "--version"};
  QTest::newRow("a port") << "qaltctl --port de" << QStringList{"demo"};
  QTest::newRow("a port after =") << "qaltctl --port=de" << QStringList{"demo"};
  QTest::newRow("a command after the port")
      << "qaltctl --port demo re" << QStringList{"read", "report"};
  QTest::newRow("choices of report's language")
      << "qaltctl report --lang " << QStringList{"en", "zh"};
  QTest::newRow("parameters of read") << "qaltctl --port demo read Pn100 Pn90"
                                      << QStringList{"Pn901", "Pn902", "Pn903", "Pn904", "Pn905",
                                                     "Pn906", "Pn907", "Pn908", "Pn909"};
  // set PnNNN VALUE and set FILE PnNNN VALUE: a parameter or a file in the first place.
  QTest::newRow("parameters of set")
      << "qaltctl --port demo set Pn90" << QStringList{"Pn901", "Pn902", "Pn903", "Pn904", "Pn905",
                                                       "Pn906", "Pn907", "Pn908", "Pn909"};
  // Pn904 is complete and a value is due next, for which there is nothing to offer. The expected
  // list is empty.
  QTest::newRow("no parameter after write's")
      << "qaltctl --port demo write Pn904 " << QStringList{};
  QTest::newRow("choices of a command's option")
      << "qaltctl show --lang " << QStringList{"en", "zh"};
  QTest::newRow("a command's options")
      << "qaltctl --port demo monitor --c" << QStringList{"--count", "--csv"};
  QTest::newRow("load's flag") << "qaltctl --port demo load --a"
                               << QStringList{"--accept-outside-limits"};
}

void TestInstall::completionOffersWhatQaltctlTakes() {
  QFETCH(QString, line);
  QFETCH(QStringList, offered);
  // Builds by hand what an interactive bash passes to a completion function. read drops a trailing
  // blank, so an empty word is added for it: "qaltctl " gives two words and COMP_CWORD 1, while
  // "qaltctl --port demo re" gives four words and COMP_CWORD 3.
  const QString script =
      "source \"$1\"; COMP_LINE=$2; COMP_POINT=${#2}; read -ra COMP_WORDS <<<\"$2\"; "
      "[[ $2 == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
      "_qaltctl; printf '%s\\n' \"${COMPREPLY[@]}\"";
  QProcess bash;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Any qaltctl the completion function calls is the installed one; the rest of the PATH stays for
  // the other tools.
  environment.insert("PATH", Installed("bin") + ":" + environment.value("PATH"));
  bash.setProcessEnvironment(environment);
  bash.start("bash",
             {"-c", script, "bash", Installed("share/bash-completion/completions/qaltctl"), line});
  QVERIFY(bash.waitForFinished(30000));
  QCOMPARE(bash.exitCode(), 0);
  // printf prints one empty line even for an empty COMPREPLY. Skipping empty parts makes that an
  // empty list, as the row without offers expects.
  QStringList words =
      QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  // The order of the offers is not checked, but a word offered twice still fails, because the
  // lists are compared element by element.
  words.sort();
  offered.sort();
  QCOMPARE(words, offered);
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestInstall)
#include "tst_install.moc"
