// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>
#include <clocale>
#include <cstdio>
#include <locale>
#include <memory>
#include <string>

namespace qalt::test {

// The environment of a user whose numbers have a decimal comma (LC_ALL=de_DE.UTF-8), for as long
// as it lives: C++ streams, the C library's number formatting and Qt's default locale all write
// 3,6. The C library needs a locale with a decimal comma on the system; where none is installed
// one is compiled for the test (Linux, with localedef). Everything is restored at the end.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale()
      : previousLocale_(std::locale::global(std::locale(std::locale::classic(), new CommaPunct))),
        previousQLocale_(QLocale()),
        previousCNumeric_(std::setlocale(LC_NUMERIC, nullptr)),
        previousLocPath_(qgetenv("LOCPATH")),
        hadLocPath_(qEnvironmentVariableIsSet("LOCPATH")) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    cLibraryHasComma_ = SetCNumeric();
  }

  ~CommaDecimalLocale() {
    std::setlocale(LC_NUMERIC, previousCNumeric_.c_str());
    if (hadLocPath_) {
      qputenv("LOCPATH", previousLocPath_);
    } else {
      qunsetenv("LOCPATH");
    }
    QLocale::setDefault(previousQLocale_);
    std::locale::global(previousLocale_);
  }

  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // Whether printf and its kin write a decimal comma too.
  bool CLibraryHasComma() const { return cLibraryHasComma_; }

 private:
  struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
  };

  static bool WritesComma() {
    char text[8];
    std::snprintf(text, sizeof text, "%.1f", 3.5);
    return std::string(text) == "3,5";
  }

  bool SetCNumeric() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      if (std::setlocale(LC_NUMERIC, name) && WritesComma()) return true;
    }
    return CompileCommaLocale() && std::setlocale(LC_NUMERIC, "qalt_comma") && WritesComma();
  }

  // Only the number category: all the test needs, and quick to compile.
  bool CompileCommaLocale() {
#ifdef Q_OS_LINUX
    const QString localedef = QStandardPaths::findExecutable("localedef");
    if (localedef.isEmpty() || !localeDir_.isValid()) return false;
    const QString source = localeDir_.filePath("qalt_comma.def");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(
        "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    file.close();
    QProcess compile;
    compile.setProcessChannelMode(QProcess::MergedChannels);
    // -c: the other categories are missing on purpose.
    compile.start(localedef,
                  {"-c", "-i", source, "-f", "UTF-8", localeDir_.filePath("qalt_comma")});
    if (!compile.waitForFinished(30000)) return false;
    qputenv("LOCPATH", QFile::encodeName(localeDir_.path()));
    return true;
#else
    return false;
#endif
  }

  std::locale previousLocale_;
  QLocale previousQLocale_;
  std::string previousCNumeric_;
  QByteArray previousLocPath_;
  bool hadLocPath_;
  QTemporaryDir localeDir_;
  bool cLibraryHasComma_ = false;
};

}  // namespace qalt::test
