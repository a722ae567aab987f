// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qalt::test {

// The parameters the random user's files, the drives' other values and the keypad play with:
// plain numbers with fixed limits on the first sheets, so that every value made for them is one
// the drive and the program take.
const std::vector<std::uint16_t>& PlaygroundParameters();
// The playground parameter at `place`, modulo their count.
std::uint16_t PlaygroundParameter(int place);
// A value text within the parameter's limits, made from `seed`: "01F4".
std::string PlaygroundValue(std::uint16_t number, int seed);

// A parameter file's records, in order, as the file holds them.
using FileRecords = std::map<std::uint16_t, std::string>;
// The whole file of a drive of model 0071 (every parameter), its playground values made from
// `seed`.
FileRecords WholeFile(int seed);
// A few playground records made from `seed`, as a file to compare with.
FileRecords SomeRecords(int seed);
QByteArray FileBytes(const FileRecords& records);

}  // namespace qalt::test
