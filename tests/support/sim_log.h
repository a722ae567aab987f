// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include "support/files.h"

namespace qalt::test {

// The frames a simulated drive's --log file shows it took in, in order, as the log writes them:
// ":P904????\r" with the carriage return spelled \r. From `fromByte` on, for a drive that serves
// one run after another: the file's size before a run, as LoggedBytes gave it.
inline QStringList ReceivedFrames(const QString& logPath, qint64 fromByte = 0) {
  QStringList frames;
  for (const QByteArray& line : ReadBytes(logPath).mid(fromByte).split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() > 1) frames << QString::fromLatin1(fields[1]);
  }
  return frames;
}

// How much the drive has logged so far. Each frame is logged, and flushed, before its reply
// leaves: once a run has its last reply, the log holds every frame of it.
inline qint64 LoggedBytes(const QString& logPath) {
  return QFileInfo(logPath).size();
}

}  // namespace qalt::test
