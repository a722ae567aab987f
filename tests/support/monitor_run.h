// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "support/sim_process.h"

namespace qalt::test {

// qaltctl monitor running in the background, sampling every 100 ms as CSV, while a test changes
// what its port leads to.
class MonitorRun {
 public:
  explicit MonitorRun(const QString& port, const QStringList& options = {}) {
    process_.start(BinaryPath("qaltctl"),
                   QStringList{"--port", port, "monitor", "--csv", "--interval", "100"} + options);
  }
  ~MonitorRun() {
    process_.kill();
    process_.waitForFinished(3000);
  }
  MonitorRun(const MonitorRun&) = delete;
  MonitorRun& operator=(const MonitorRun&) = delete;

  // Every sample line so far, the header left out.
  int Samples() {
    out_ += process_.readAllStandardOutput();
    return std::max<int>(0, int(out_.count('\n')) - 1);
  }
  QString Err() {
    err_ += process_.readAllStandardError();
    return QString::fromUtf8(err_);
  }
  QProcess& Process() { return process_; }

 private:
  QProcess process_;
  QByteArray out_;
  QByteArray err_;
};

}  // namespace qalt::test
