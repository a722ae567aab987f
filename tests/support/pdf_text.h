// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include "support/qaltctl_process.h"

namespace qalt::test {

// Whether poppler-utils' pdftotext, pdfinfo and pdffonts are installed.
inline bool HavePdfTools() {
  for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) return false;
  }
  return true;
}

inline QString RunPdfTool(const QString& tool, const QStringList& arguments) {
  const QaltctlResult result = RunProgram(tool, arguments);
  return result.exitCode == 0 ? result.out : QString();
}

// The PDF's text as pdftotext lays it out, a form feed between pages.
inline QString PdfText(const QString& pdf) {
  return RunPdfTool("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
}

// The number of pages pdfinfo counts; 0 when it cannot read the file.
inline int PdfPageCount(const QString& pdf) {
  const QRegularExpressionMatch pages =
      QRegularExpression(R"(^Pages:\s+(\d+)$)", QRegularExpression::MultilineOption)
          .match(RunPdfTool("pdfinfo", {pdf}));
  return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// pdffonts' rows, one per font: name, type, encoding, "emb" yes or no, ...
inline QStringList PdfFontRows(const QString& pdf) {
  QStringList rows = RunPdfTool("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
  return rows.mid(2);  // after the header and its underline
}

// The page's lines that hold `text`.
inline QStringList LinesWith(const QString& page, const QString& text) {
  QStringList found;
  for (const QString& line : page.split('\n')) {
    if (line.contains(text)) found << line;
  }
  return found;
}

}  // namespace qalt::test
