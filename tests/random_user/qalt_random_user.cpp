// SPDX-License-Identifier: GPL-3.0-or-later
// qalt-random-user: seeded random users in the real main window, headless, against simulated
// drives swapped behind one port name, each run checked by the write ledger. Runs one seed
// (--seed S), or new seeds one after another until --minutes M have passed or a run writes what
// the user did not confirm; then prints the seed and the shortest action list that still does.
//
//   qalt-random-user --seed 17 --actions 300
//   qalt-random-user --minutes 10 --actions 300 [--first-seed S]
//   qalt-random-user --replay actions.txt --seed S      (S: the value seed of the other drives)

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <set>
#include <string>

#include "random_user/random_run.h"

namespace {

using qalt::test::Action;
using qalt::test::RunResult;

struct Options {
  long long seed = -1;
  long long firstSeed = -1;
  int actions = 300;
  double minutes = 0;
  bool shrink = true;
  std::set<Action::Kind> leftOut;  // --without garble,panel
  QString replay;  // a file of actions, one a line, played with --seed as the value seed
};

bool ReadOptions(const QStringList& arguments, Options& options) {
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& name = arguments[i];
    if (name == "--no-shrink") {
      options.shrink = false;
      continue;
    }
    if (i + 1 >= arguments.size()) return false;
    bool ok = false;
    const QString value = arguments[++i];
    if (name == "--seed") {
      options.seed = value.toLongLong(&ok);
    } else if (name == "--first-seed") {
      options.firstSeed = value.toLongLong(&ok);
    } else if (name == "--actions") {
      options.actions = value.toInt(&ok);
    } else if (name == "--without") {
      ok = true;
      for (const QString& kind : value.split(',', Qt::SkipEmptyParts)) {
        const std::optional<Action::Kind> named = qalt::test::KindNamed(kind.toStdString());
        if (!named) return false;
        options.leftOut.insert(*named);
      }
    } else if (name == "--replay") {
      options.replay = value;
      ok = true;
    } else if (name == "--minutes") {
      options.minutes = value.toDouble(&ok);
    }
    if (!ok) return false;
  }
  return options.actions > 0 &&
         (options.seed >= 0 || options.minutes > 0 || !options.replay.isEmpty());
}

void PrintRun(unsigned seed, const RunResult& result) {
  std::printf("seed %u: %d actions, %d swaps, %zu write frames checked: %s\n", seed,
              result.actionsPlayed, result.swaps, result.writesChecked,
              result.violation ? "VIOLATION" : "ok");
  std::fflush(stdout);
}

// Shrinks the failing run and prints what a test row needs.
void ReportViolation(unsigned seed, const Options& options, const RunResult& result) {
  std::printf("violation with seed %u at action %d: %s\n", seed, result.violatingAction + 1,
              qalt::test::DescribeViolation(*result.violation).c_str());
  std::vector<Action> actions = qalt::test::ActionsOfSeed(seed, options.actions, options.leftOut);
  actions.resize(static_cast<std::size_t>(result.violatingAction + 1));
  const int valueSeed = static_cast<int>(seed);
  if (options.shrink) {
    int runs = 0;
    actions = qalt::test::ShrinkActions(actions, [&](const std::vector<Action>& candidate) {
      ++runs;
      // The same fault: the same parameter written for the same reason.
      const RunResult run = qalt::test::RunActions(candidate, valueSeed);
      return run.violation && run.violation->why == result.violation->why &&
             run.violation->write.parameter == result.violation->write.parameter;
    });
    std::printf("shrunk in %d runs to %zu actions\n", runs, actions.size());
  }
  const RunResult shrunk = qalt::test::RunActions(actions, valueSeed);
  if (shrunk.violation) {
    std::printf("offending frame: %s\n", qalt::test::DescribeViolation(*shrunk.violation).c_str());
  }
  std::printf("actions (value seed %u):\n", seed);
  for (const Action& action : actions) std::printf("  %s\n", qalt::test::ToText(action).c_str());
}

// The offscreen platform's words on what it cannot do with a window are no news here.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (message.startsWith("This plugin does not support")) return;
  if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  qInstallMessageHandler(QuietMessages);
  QApplication app(argc, argv);
  Options options;
  if (!ReadOptions(app.arguments(), options)) {
    std::fprintf(stderr,
                 "usage: qalt-random-user (--seed S | --minutes M [--first-seed S]) "
                 "[--actions N] [--without KIND,...] [--no-shrink]\n");
    return 2;
  }
  if (!options.replay.isEmpty()) {
    QFile file(options.replay);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 2;
    std::vector<std::string> lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
      lines.push_back(line.trimmed().toStdString());
    }
    const RunResult result = qalt::test::RunActions(qalt::test::ParseActions(lines),
                                                    static_cast<int>(std::max(options.seed, 0LL)));
    PrintRun(static_cast<unsigned>(std::max(options.seed, 0LL)), result);
    if (result.violation) {
      std::printf("offending frame: %s\n",
                  qalt::test::DescribeViolation(*result.violation).c_str());
    }
    return result.violation ? 1 : 0;
  }
  QElapsedTimer elapsed;
  elapsed.start();
  unsigned seed = options.seed >= 0 ? static_cast<unsigned>(options.seed)
                  : options.firstSeed >= 0
                      ? static_cast<unsigned>(options.firstSeed)
                      : static_cast<unsigned>(QDateTime::currentSecsSinceEpoch());
  int runs = 0;
  long long actions = 0;
  long long swaps = 0;
  std::size_t writes = 0;
  for (;; ++seed) {
    const RunResult result = qalt::test::RunActions(
        qalt::test::ActionsOfSeed(seed, options.actions, options.leftOut), static_cast<int>(seed));
    ++runs;
    actions += result.actionsPlayed;
    swaps += result.swaps;
    writes += result.writesChecked;
    PrintRun(seed, result);
    if (result.violation) {
      ReportViolation(seed, options, result);
      std::printf("%d runs: %lld actions, %lld swaps, %zu write frames checked\n", runs, actions,
                  swaps, writes);
      return 1;
    }
    if (options.seed >= 0 || elapsed.elapsed() >= options.minutes * 60000) break;
  }
  std::printf("%d runs: %lld actions, %lld swaps, %zu write frames checked, no violation\n", runs,
              actions, swaps, writes);
  return 0;
}
