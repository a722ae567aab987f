// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <QtGlobal>

namespace qalt::test {

// A file's bytes, or "(unreadable)" when there is no such file.
inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file of tests/fixtures (the folder CTest names).
inline QByteArray Fixture(const QString& name) {
  return ReadBytes(qEnvironmentVariable("QALT_FIXTURES") + "/" + name);
}

}  // namespace qalt::test
