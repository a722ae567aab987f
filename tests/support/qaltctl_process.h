// SPDX-License-Identifier: GPL-3.0-or-later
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

// Runs a program to its end, in `environment`.
inline QaltctlResult RunProgram(
    const QString& program, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return {};
  }
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

inline QaltctlResult RunQaltctl(
    const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  return RunProgram(BinaryPath("qaltctl"), arguments, environment);
}

}  // namespace qalt::test
