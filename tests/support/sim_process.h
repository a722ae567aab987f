// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qalt::test {

// Where the build put the programs (set by CTest), e.g. build/bin.
inline QString BinaryPath(const QString& name) {
  return qEnvironmentVariable("QALT_BIN_DIR") + "/" + name;
}

// qalt-drive-sim running on a pseudo-terminal for the length of a test.
class SimProcess {
 public:
  explicit SimProcess(const QStringList& arguments = {}) {
    process_.setProgram(BinaryPath("qalt-drive-sim"));
    process_.setArguments(arguments);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(5000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
    }
    devicePath_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  }
  ~SimProcess() { Stop(); }
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  // The device path the simulator printed first; empty if it did not start.
  const QString& DevicePath() const { return devicePath_; }

  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }

 private:
  QProcess process_;
  QString devicePath_;
};

}  // namespace qalt::test
