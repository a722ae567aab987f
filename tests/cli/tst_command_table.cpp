// SPDX-License-Identifier: GPL-3.0-or-later
#include <QRegularExpression>
#include <QTest>
#include <sstream>

#include "cli/command_table.h"
#include "cli/prepared_command.h"
#include "cli/usage_text.h"

namespace qalt::cli {
namespace {

// What PrepareCommand made of a command line: "drive", "no drive" or the usage error.
QString Prepared(const QStringList& line) {
  std::vector<std::string> args;
  for (const QString& arg : line) args.push_back(arg.toStdString());
  try {
    const PreparedCommand command = PrepareCommand(ParseCliOptions(args));
    if (command.withoutDrive) return "no drive";
    return command.onDrive ? "drive" : "nothing";
  } catch (const UsageError& error) {
    return QString::fromStdString(error.what());
  }
}

// The lines of one section of the help, as the shell completion reads them.
QStringList HelpSection(const QString& heading) {
  QStringList section;
  bool inside = false;
  for (const QString& line : QString::fromStdString(UsageText()).split('\n')) {
    if (!line.startsWith(' ')) {
      inside = line == heading;
    } else if (inside) {
      section << line;
    }
  }
  return section;
}

}  // namespace

class TestCommandTable : public QObject {
  Q_OBJECT

 private slots:
  void dispatchFollowsThePortRules_data();
  void dispatchFollowsThePortRules();
  void helpListsEveryCommandInTableOrder();
  void helpTextsStartInOneColumn();
};

void TestCommandTable::dispatchFollowsThePortRules_data() {
  QTest::addColumn<QStringList>("line");
  QTest::addColumn<QString>("prepared");
  const QString port = "--port=demo";
  QTest::newRow("probe") << QStringList{port, "probe"} << "drive";
  QTest::newRow("probe without a port") << QStringList{"probe"} << "probe needs --port PORT";
  QTest::newRow("read without a port") << QStringList{"read", "Pn904"} << "read needs --port PORT";
  QTest::newRow("read checks its arguments after the port")
      << QStringList{port, "read"} << "read needs at least one parameter, e.g. Pn904";
  QTest::newRow("ports ignores --port") << QStringList{port, "ports"} << "no drive";
  QTest::newRow("history") << QStringList{"history"} << "no drive";
  QTest::newRow("show FILE") << QStringList{"show", "drive.qalt"} << "no drive";
  QTest::newRow("show from the drive") << QStringList{port, "show"} << "drive";
  QTest::newRow("show without either")
      << QStringList{"show"} << "show needs a parameter file or --port PORT";
  QTest::newRow("diff FILE1 FILE2") << QStringList{port, "diff", "a.qalt", "b.qalt"} << "no drive";
  QTest::newRow("diff FILE without a port")
      << QStringList{"diff", "a.qalt"}
      << "diff FILE needs --port PORT; diff FILE1 FILE2 compares two files";
  QTest::newRow("diff without files")
      << QStringList{port, "diff"}
      << "diff needs a parameter file and --port PORT, or two parameter files";
  QTest::newRow("monitor on two ports")
      << QStringList{port, "--port=other", "monitor"}
      << "monitor watches one drive: give one --port, and no --json";
  QTest::newRow("unknown, without a port") << QStringList{"frob"} << "frob needs --port PORT";
  QTest::newRow("unknown") << QStringList{port, "frob"} << "unknown command frob";
}

void TestCommandTable::dispatchFollowsThePortRules() {
  QFETCH(QStringList, line);
  QFETCH(QString, prepared);
  QCOMPARE(Prepared(line), prepared);
}

// The shell completion takes the commands from the first word of each line of this section.
void TestCommandTable::helpListsEveryCommandInTableOrder() {
  QStringList listed;
  for (const QString& line : HelpSection("Commands:")) {
    if (line.startsWith("  ") && line[2] != ' ') {
      const QString name = line.mid(2).section(' ', 0, 0);
      if (listed.isEmpty() || listed.last() != name) listed << name;
    }
  }
  QStringList table;
  for (const CommandEntry& command : CommandTable()) {
    table << QString::fromLatin1(command.name.data(), qsizetype(command.name.size()));
  }
  QCOMPARE(listed, table);
}

// A synopsis is set off from its text by two blanks at least, or the text starts on the next
// line: the completion reads the synopsis up to the first two blanks.
void TestCommandTable::helpTextsStartInOneColumn() {
  constexpr int kTextColumn = 26;
  const QString indent(kTextColumn, ' ');
  const QStringList lines = HelpSection("Commands:");
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (line.startsWith(indent)) {
      QVERIFY2(line[kTextColumn] != ' ', qPrintable(line));
      continue;
    }
    QVERIFY2(line.startsWith("  ") && line[2] != ' ', qPrintable(line));
    const qsizetype gap = line.indexOf("  ", 2);
    if (gap < 0) {
      // The synopsis alone: its text follows on the next line.
      QVERIFY2(i + 1 < lines.size() && lines[i + 1].startsWith(indent), qPrintable(line));
    } else {
      QVERIFY2(
          gap <= kTextColumn - 2 && line.indexOf(QRegularExpression("[^ ]"), gap) == kTextColumn,
          qPrintable(line));
    }
  }
}

}  // namespace qalt::cli

QTEST_APPLESS_MAIN(qalt::cli::TestCommandTable)
#include "tst_command_table.moc"
