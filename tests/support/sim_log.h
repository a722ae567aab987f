// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "support/files.h"

namespace qalt::test {

// The frames a simulated drive's --log file shows it took in, in order, as the log writes them:
// ":P904????\r" with the carriage return spelled \r.
inline QStringList ReceivedFrames(const QString& logPath) {
  QStringList frames;
  for (const QByteArray& line : ReadBytes(logPath).split('\n')) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() > 1) frames << QString::fromLatin1(fields[1]);
  }
  return frames;
}

}  // namespace qalt::test
