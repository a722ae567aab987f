// SPDX-License-Identifier: GPL-3.0-or-later
// A second program appending to a journal at the same time as another:
//   journal_appender PATH WRITER COUNT LINE_LENGTH [SIZE_LIMIT GENERATIONS]
// waits for a line on standard input, so that several start appending together, then appends
// records 0 to COUNT - 1 of WRITER, to a journal that starts a new file at SIZE_LIMIT bytes and
// keeps GENERATIONS earlier ones (by default as the program's). Exits 1, saying why, when an
// append fails.
#include <cstdlib>
#include <iostream>
#include <string>

#include "journal/journal_file.h"
#include "numbered_record.h"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 7) {
    std::cerr << "usage: journal_appender PATH WRITER COUNT LINE_LENGTH [SIZE_LIMIT GENERATIONS]\n";
    return 2;
  }
  qalt::JournalLimits limits;
  if (argc == 7) {
    limits.sizeLimit = std::strtoull(argv[5], nullptr, 10);
    limits.generations = std::atoi(argv[6]);
  }
  const qalt::JournalFile journal(argv[1], limits);
  const std::string writer = argv[2];
  const int count = std::atoi(argv[3]);
  const auto lineLength = static_cast<std::size_t>(std::atol(argv[4]));
  std::string go;
  std::getline(std::cin, go);
  for (int number = 0; number < count; ++number) {
    if (const auto failure =
            journal.Append(qalt::test::NumberedRecord(writer, number, lineLength))) {
      std::cerr << failure->English() << '\n';
      return 1;
    }
  }
  return 0;
}
