// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStringList>
#include <QTest>
#include <string>
#include <vector>

#include "core/option_reader.h"
#include "core/usage_error.h"

namespace qalt {
namespace {

// Checks how a table of command-line options reads arguments, complains about wrong ones and
// prints its help. RecordingTable() builds one table whose actions write to a list, so a test can
// compare what was done, and in which order, with what a row expects. Arguments() and Strings()
// convert between Qt's string lists in the rows and the standard strings the reader takes and
// returns. The reading tests run that table under the three rules for positional arguments, while
// the layout test builds a table of a single option for each row.
std::vector<std::string> Arguments(const QStringList& list) {
  std::vector<std::string> arguments;
  for (const QString& argument : list) arguments.push_back(argument.toStdString());
  return arguments;
}

QStringList Strings(const std::vector<std::string>& list) {
  QStringList strings;
  for (const std::string& item : list) strings << QString::fromStdString(item);
  return strings;
}

// A table with one option of each kind; every action is written down, in order, in `actions`.
OptionReader RecordingTable(QStringList& actions, std::string context = {}) {
  // The actions added below keep a reference to `actions`, so the caller's list has to outlive the
  // reader returned.
  OptionReader reader(std::move(context));
  reader
      .Value("--name", "VALUE", "takes a value",
             [&actions](const std::string& value) {
               actions << "name=" + QString::fromStdString(value);
             })
      .Flag("--flag", "takes none", [&actions] { actions << "flag"; })
      .AlsoSpelled("-f")
      .Value("--list", "ITEM", "may be given again", [&actions](const std::string& item) {
        // Thrown before the item is written down, so a refused item leaves no entry. "bad" is the
        // one value that lets a test see an action's own error pass through Read().
        if (item == "bad") throw UsageError("--list takes no bad items");
        actions << "list=" + QString::fromStdString(item);
      });
  return reader;
}

}  // namespace

class TestOptionReader : public QObject {
  Q_OBJECT

 private slots:
  void reads_data();
  void reads();
  void rejects_data();
  void rejects();
  void helpListsEveryOptionOfTheTable();
  void helpLayout_data();
  void helpLayout();
};

void TestOptionReader::reads_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("rule");
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<QStringList>("positionals");

  // The rule travels through the data table as an int, and reads() casts it back to the enum.
  const int rejected = static_cast<int>(Positionals::kRejected);
  const int collected = static_cast<int>(Positionals::kCollected);
  const int endOptions = static_cast<int>(Positionals::kEndOptions);

  QTest::newRow("nothing") << QStringList{} << rejected << QStringList{} << QStringList{};
  QTest::newRow("value in the next argument")
      << QStringList{"--name", "v"} << rejected << QStringList{"name=v"} << QStringList{};
  QTest::newRow("value after =") << QStringList{"--name=v"} << rejected << QStringList{"name=v"}
                                 << QStringList{};
  // Only the first = separates name and value, so the value keeps the second one: a=b.
  QTest::newRow("value holding =")
      << QStringList{"--name=a=b"} << rejected << QStringList{"name=a=b"} << QStringList{};
  // An empty value after = still counts as a value; only a missing next argument is an error, as
  // rejects_data() shows.
  QTest::newRow("empty value after =")
      << QStringList{"--name="} << rejected << QStringList{"name="} << QStringList{};
  // The next argument is the value whatever it looks like, so that a value may start with '-'.
  QTest::newRow("value that looks like an option")
      << QStringList{"--name", "--flag"} << rejected << QStringList{"name=--flag"} << QStringList{};
  QTest::newRow("flag") << QStringList{"--flag"} << rejected << QStringList{"flag"}
                        << QStringList{};
  QTest::newRow("other spelling") << QStringList{"-f"} << rejected << QStringList{"flag"}
                                  << QStringList{};
  // A later value does not replace an earlier one inside the reader: both name=x and name=y reach
  // the action, which decides what repeating means.
  QTest::newRow("repeated options act each time, in order")
      << QStringList{"--list", "a", "--flag", "--list", "b", "--name", "x", "--name", "y"}
      << rejected << QStringList{"list=a", "flag", "list=b", "name=x", "name=y"} << QStringList{};
  // The -- itself is not a positional argument, so it passes even where those are rejected.
  QTest::newRow("-- alone ends the options")
      << QStringList{"--flag", "--"} << rejected << QStringList{"flag"} << QStringList{};

  QTest::newRow("collected among the options")
      << QStringList{"a", "--flag", "b", "--name", "v", "c"} << collected
      << QStringList{"flag", "name=v"} << QStringList{"a", "b", "c"};
  // Only the first -- is dropped. The second comes after the end of the options and is returned
  // like any other argument.
  QTest::newRow("collected after --, options too")
      << QStringList{"--flag", "--", "--name", "x", "--"} << collected << QStringList{"flag"}
      << QStringList{"--name", "x", "--"};
  QTest::newRow("- alone is an argument")
      << QStringList{"-", "--flag"} << collected << QStringList{"flag"} << QStringList{"-"};

  // A command and its own options: what follows the command is not read.
  QTest::newRow("the first argument ends the options")
      << QStringList{"--flag", "probe", "--name", "x", "--nope"} << endOptions
      << QStringList{"flag"} << QStringList{"probe", "--name", "x", "--nope"};
  // Without the -- the reader would take --flag as its own option and run its action.
  QTest::newRow("-- ends the options before one that looks like an option")
      << QStringList{"--name", "v", "--", "--flag", "x"} << endOptions << QStringList{"name=v"}
      << QStringList{"--flag", "x"};
  QTest::newRow("options only") << QStringList{"--flag"} << endOptions << QStringList{"flag"}
                                << QStringList{};
}

void TestOptionReader::reads() {
  QFETCH(QStringList, arguments);
  QFETCH(int, rule);
  QFETCH(QStringList, actions);
  QFETCH(QStringList, positionals);

  QStringList done;
  // The reader is a temporary that is gone after this statement; `rest` holds its own strings, and
  // `done` was filled by the actions during Read().
  const std::vector<std::string> rest =
      RecordingTable(done).Read(Arguments(arguments), static_cast<Positionals>(rule));
  QCOMPARE(done, actions);
  QCOMPARE(Strings(rest), positionals);
}

void TestOptionReader::rejects_data() {
  QTest::addColumn<QString>("context");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("rule");
  QTest::addColumn<QString>("message");

  const int rejected = static_cast<int>(Positionals::kRejected);
  const int collected = static_cast<int>(Positionals::kCollected);
  const int endOptions = static_cast<int>(Positionals::kEndOptions);

  // Collecting positional arguments does not cover unknown options: anything unknown that starts
  // with a dash is still an error, except a lone dash or what follows --.
  QTest::newRow("unknown option") << "" << QStringList{"--nope"} << collected
                                  << "unknown option --nope";
  // The complaint names the option alone, without the =3.
  QTest::newRow("unknown option given a value")
      << "" << QStringList{"--nope=3"} << collected << "unknown option --nope";
  QTest::newRow("unknown single-dash option")
      << "" << QStringList{"-x"} << endOptions << "unknown option -x";
  QTest::newRow("unknown option after good ones")
      << "" << QStringList{"--flag", "--name", "v", "--fast"} << rejected
      << "unknown option --fast";
  QTest::newRow("prefix of a name is not the name")
      << "" << QStringList{"--na", "v"} << rejected << "unknown option --na";
  // --flag is fine and --name comes last, so no argument is left to be its value. The message
  // repeats the usage with the value's name from the table.
  QTest::newRow("missing value") << "" << QStringList{"--flag", "--name"} << rejected
                                 << "--name needs a value: --name VALUE";
  QTest::newRow("flag given a value")
      << "" << QStringList{"--flag=yes"} << rejected << "--flag takes no value";
  QTest::newRow("argument where none is taken")
      << "" << QStringList{"--flag", "stray"} << rejected << "unexpected argument stray";
  QTest::newRow("argument after -- where none is taken")
      << "" << QStringList{"--", "stray"} << rejected << "unexpected argument stray";
  // The action's own complaint reaches the user as it is.
  QTest::newRow("value the action refuses") << "" << QStringList{"--list", "a", "--list", "bad"}
                                            << rejected << "--list takes no bad items";
  QTest::newRow("context names whose options they are")
      << "monitor" << QStringList{"--nope"} << rejected << "monitor: unknown option --nope";
  QTest::newRow("context before a missing value") << "monitor" << QStringList{"--list"} << rejected
                                                  << "monitor: --list needs a value: --list ITEM";
}

void TestOptionReader::rejects() {
  QFETCH(QString, context);
  QFETCH(QStringList, arguments);
  QFETCH(int, rule);
  QFETCH(QString, message);

  QStringList done;
  const OptionReader reader = RecordingTable(done, context.toStdString());
  try {
    reader.Read(Arguments(arguments), static_cast<Positionals>(rule));
    // Reached only if Read() returns normally. An exception of another type is not caught here, so
    // it cannot pass for the expected complaint.
    QFAIL("read without a complaint");
  } catch (const UsageError& error) {
    // The whole message is compared, so a changed word or a missing context prefix fails the row.
    QCOMPARE(QString::fromUtf8(error.what()), message);
  }
}

// Each option appears in the help with its value's name and explanation, and in the synopsis.
void TestOptionReader::helpListsEveryOptionOfTheTable() {
  QStringList unused;
  const OptionReader reader = RecordingTable(unused);

  // The help ends in a newline, and skipping empty parts drops the empty piece after it. Three
  // lines remain for three options, as -f shares the line of --flag.
  const QStringList help = QString::fromStdString(reader.Help()).split('\n', Qt::SkipEmptyParts);
  QCOMPARE(help.size(), 3);
  QVERIFY2(help[0].startsWith("  --name VALUE ") && help[0].endsWith(" takes a value"),
           qPrintable(help[0]));
  QVERIFY2(help[1].startsWith("  --flag, -f ") && help[1].endsWith(" takes none"),
           qPrintable(help[1]));
  QVERIFY2(help[2].startsWith("  --list ITEM ") && help[2].endsWith(" may be given again"),
           qPrintable(help[2]));

  // The synopsis gives the main spelling only, so -f is left out.
  QCOMPARE(QString::fromStdString(reader.Synopsis()), "[--name VALUE] [--flag] [--list ITEM]");
}

void TestOptionReader::helpLayout_data() {
  QTest::addColumn<QString>("valueName");
  QTest::addColumn<QString>("explanation");
  QTest::addColumn<int>("textColumn");
  QTest::addColumn<int>("width");
  QTest::addColumn<QString>("help");

  // The name part "  --opt N" is 9 characters, so three spaces bring the text to column 12.
  QTest::newRow("explanation starts at its column")
      << "N"
      << "stop after N" << 12 << 80 << "  --opt N   stop after N\n";
  QTest::newRow("a flag has no value name") << ""
                                            << "on or off" << 10 << 80 << "  --opt   on or off\n";
  QTest::newRow("a name too long for the column gets a line of its own")
      << "VALUE"
      << "explained" << 10 << 80 << "  --opt VALUE\n          explained\n";
  // The name part ends at 9, and two spaces would take the text to 11, past column 10, so it moves
  // to the next line.
  QTest::newRow("two spaces at least between name and explanation")
      << "N"
      << "text" << 10 << 80 << "  --opt N\n          text\n";
  // Column 10 and width 20 leave 10 characters for text. "one two three" would need 13 and breaks,
  // while "three four" is exactly 10 and still fits.
  QTest::newRow("wraps at word breaks before the width")
      << ""
      << "one two three four five" << 10 << 20
      << "  --opt   one two\n          three four\n          five\n";
  // The long word has 16 characters for a room of 10. It is not split but runs past the width, and
  // the words around it go on other lines.
  QTest::newRow("a word longer than the room has a line of its own")
      << ""
      << "a abcdefghijklmnop b" << 10 << 20
      << "  --opt   a\n          abcdefghijklmnop\n          b\n";
  // The name part is 12 characters, so the text at column 14 has just the two spaces it needs. The
  // second line starts at the same column.
  QTest::newRow("a newline in the explanation starts a line")
      << "FILE"
      << "e.g.\n\"1 -> 2\": what it means" << 14 << 80
      << "  --opt FILE  e.g.\n              \"1 -> 2\": what it means\n";
  // The line ends right after the name, with no padding up to the text column.
  QTest::newRow("no explanation") << ""
                                  << "" << 10 << 80 << "  --opt\n";
}

void TestOptionReader::helpLayout() {
  QFETCH(QString, valueName);
  QFETCH(QString, explanation);
  QFETCH(int, textColumn);
  QFETCH(int, width);
  QFETCH(QString, help);

  OptionReader reader;
  // An empty value name in the row stands for a flag, which takes no value and so is added through
  // Flag().
  if (valueName.isEmpty()) {
    reader.Flag("--opt", explanation.toStdString(), [] {});
  } else {
    reader.Value("--opt", valueName.toStdString(), explanation.toStdString(),
                 [](const std::string&) {});
  }
  // The casts are needed because braces do not allow an int variable to narrow to std::size_t.
  const HelpLayout layout{static_cast<std::size_t>(textColumn), static_cast<std::size_t>(width)};
  QCOMPARE(QString::fromStdString(reader.Help(layout)), help);
}

}  // namespace qalt

// No application object is created, as the reader works on plain strings and needs no event loop.
QTEST_APPLESS_MAIN(qalt::TestOptionReader)
#include "tst_option_reader.moc"
