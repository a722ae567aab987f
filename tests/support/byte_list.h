// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <initializer_list>

namespace qalt::test {

// Bytes written as numbers, as a Telnet option's are: Bytes({kIac, kSb, kComPortOption}).
inline QByteArray Bytes(std::initializer_list<int> bytes) {
  QByteArray out;
  for (const int byte : bytes) out.append(static_cast<char>(byte));
  return out;
}

}  // namespace qalt::test
