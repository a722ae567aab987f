// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_user/playground.h"

#include <QFile>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "catalogue/catalogue.h"
#include "editing/parameter_rules.h"

namespace qalt::test {
namespace {

// Supplies the test data for random runs: which parameters to play with, value texts for them, and
// whole or partial files built from both. Rules are filtered once into a list, places are mapped
// onto that list, and seeds are turned into values within a rule's limits. Nothing here draws on
// the clock or on shared random state, so equal seeds give equal records and a run can be
// repeated.
bool OnASheet(std::uint16_t number) {
  for (const CatalogueRow& row : SheetRows(number / 100)) {
    if (row.number == number) return true;
  }
  return false;
}

std::string HexText(std::int32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(value) & 0xFFFFu);
  return text;
}

}  // namespace

const std::vector<std::uint16_t>& PlaygroundParameters() {
  static const std::vector<std::uint16_t> numbers = [] {
    std::vector<std::uint16_t> found;
    // The list keeps the order of the rules, and places index into it, so a change in that order
    // changes what an existing seed plays.
    for (const ParameterRule& rule : ParameterRules()) {
      const int sheet = rule.number / 100;
      if (sheet < 1 || sheet > 3 || rule.isDigitRule || rule.isSigned) continue;
      // Limits known only at run time can't bound a value here, and equal limits would leave just
      // one value to choose.
      if (rule.min.runtime || rule.max.runtime || rule.max.constant <= rule.min.constant) continue;
      if (rule.min.constant < 0 || rule.max.constant > 0xFFFF || !OnASheet(rule.number)) continue;
      found.push_back(rule.number);
    }
    return found;
  }();
  return numbers;
}

std::uint16_t PlaygroundParameter(int place) {
  const std::vector<std::uint16_t>& numbers = PlaygroundParameters();
  const int count = static_cast<int>(numbers.size());
  // The second modulo brings negative places into range: with 40 parameters, place -1 gives -1,
  // then 39.
  return numbers[static_cast<std::size_t>(((place % count) + count) % count)];
}

std::string PlaygroundValue(std::uint16_t number, int seed) {
  const ParameterRule* rule = FindRule(number);
  if (!rule) throw std::invalid_argument("no rule for a playground parameter");
  // Seeds run up to the time of day in seconds: the product wraps, as unsigned numbers do.
  std::mt19937 random(static_cast<std::uint32_t>(seed) * 1000u + number);
  // Values stay within 3000 of the minimum: limits 0 and 10000 give 0 to 3000, and a draw of 500
  // becomes "01F4".
  const std::int32_t span = std::min(rule->max.constant - rule->min.constant, 3000);
  return HexText(rule->min.constant + std::uniform_int_distribution<std::int32_t>(0, span)(random));
}

FileRecords WholeFile(int seed) {
  // Every parameter as a drive of model 0071 holds it, from the fixture Save wrote.
  QFile fixture(QStringLiteral(QALT_RANDOM_USER_FIXTURES) + "/drive_0071.qalt");
  if (!fixture.open(QIODevice::ReadOnly)) throw std::runtime_error("no drive_0071.qalt");
  FileRecords records;
  for (const QByteArray& line : fixture.readAll().split('\n')) {
    const QByteArray record = line.trimmed();
    // A record such as "P1040032" has 8 characters once trimmed: digits 104, then value "0032".
    // Lines of other lengths are skipped.
    if (record.size() != 8) continue;
    records[static_cast<std::uint16_t>(record.mid(1, 3).toInt())] = record.mid(4).toStdString();
  }
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  for (const std::uint16_t number : PlaygroundParameters()) {
    // A number is drawn only for parameters the fixture holds, and about a third of those get a
    // new value.
    if (records.count(number) != 0 && random() % 3 == 0) {
      records[number] = PlaygroundValue(number, seed);
    }
  }
  return records;
}

FileRecords SomeRecords(int seed) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  FileRecords records;
  const int count = 2 + static_cast<int>(random() % 5);
  for (int i = 0; i < count; ++i) {
    const std::uint16_t number = PlaygroundParameter(static_cast<int>(random() % 1000));
    // The same parameter may be drawn twice; the later value replaces the earlier, so 2 to 6 draws
    // can leave fewer records.
    records[number] = PlaygroundValue(number, seed + i);
  }
  return records;
}

QByteArray FileBytes(const FileRecords& records) {
  QByteArray bytes;
  for (const auto& [number, value] : records) {
    char text[16];
    std::snprintf(text, sizeof text, "P%03u%s\r\n", static_cast<unsigned>(number), value.c_str());
    bytes += text;
  }
  return bytes;
}

}  // namespace qalt::test
