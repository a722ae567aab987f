#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/sim_process.h"

namespace qalt::test {

// What a run of qaltctl left: its exit code (-1 when it crashed or hung) and its two streams.
struct QaltctlResult {
  int exitCode = -1;
  QString out;
  QString err;
};

inline QaltctlResult RunQaltctl(const QStringList& arguments) {
  QProcess process;
  process.start(BinaryPath("qaltctl"), arguments);
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace qalt::test
