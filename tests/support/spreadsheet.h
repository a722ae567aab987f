// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>

namespace qalt::test {

// A cell as a spreadsheet program took it from a CSV file: its kind ("string", "float", "date",
// ...; empty for an empty cell) and what it holds (the text, or the number as the program keeps
// it).
struct SheetCell {
  QString kind;
  QString value;
};

// A CSV file as LibreOffice Calc opens it, or why it could not be had.
struct CalcImport {
  bool available = false;  // no LibreOffice on this machine: nothing else is set
  QString failure;         // the conversion failed: why
  QList<QList<SheetCell>> rows;
};

// LibreOffice's program, when installed.
inline QString CalcProgram() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) return found;
  }
  return {};
}

// The cells of the first sheet of a flat OpenDocument spreadsheet, row by row; rows without a
// value are left out.
inline QList<QList<SheetCell>> SheetCells(const QByteArray& flatDocument) {
  QList<QList<SheetCell>> rows;
  QXmlStreamReader xml(flatDocument);
  QList<SheetCell> row;
  SheetCell cell;
  int repeated = 1;
  bool inCell = false;
  while (!xml.atEnd()) {
    xml.readNext();
    const QStringView name = xml.qualifiedName();
    if (xml.isStartElement()) {
      if (name == u"table:table-row") {
        row.clear();
      } else if (name == u"table:table-cell" || name == u"table:covered-table-cell") {
        const QXmlStreamAttributes attributes = xml.attributes();
        cell = {attributes.value("office:value-type").toString(), {}};
        for (const char* valueAttribute :
             {"office:string-value", "office:value", "office:date-value", "office:time-value"}) {
          if (attributes.hasAttribute(valueAttribute)) {
            cell.value = attributes.value(valueAttribute).toString();
          }
        }
        repeated = std::max(1, attributes.value("table:number-columns-repeated").toInt());
        inCell = true;
      } else if (name == u"text:p" && inCell && cell.kind == u"string" && cell.value.isEmpty()) {
        cell.value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      }
    } else if (xml.isEndElement()) {
      if (name == u"table:table-cell" || name == u"table:covered-table-cell") {
        for (int i = 0; i < repeated; ++i) row << cell;
        inCell = false;
      } else if (name == u"table:table-row") {
        while (!row.isEmpty() && row.back().kind.isEmpty()) row.removeLast();
        if (!row.isEmpty()) rows << row;
      } else if (name == u"table:table") {
        break;
      }
    }
  }
  return rows;
}

// Opens `csvPath` in LibreOffice Calc, headless and in a profile of its own, as comma-separated
// values in UTF-8 read the way a user in the USA would have them read, with "Detect special
// numbers" on (dates and times taken as such, as Excel takes them), and reads the cells back.
inline CalcImport OpenInCalc(const QString& csvPath) {
  CalcImport import;
  const QString program = CalcProgram();
  if (program.isEmpty()) return import;
  import.available = true;
  QTemporaryDir work;
  const QString profile = QUrl::fromLocalFile(work.filePath("profile")).toString();
  QProcess calc;
  calc.setProcessChannelMode(QProcess::MergedChannels);
  // Separator 44 (comma), text delimiter 34 (quote), 76 UTF-8, from line 1, standard columns,
  // language 1033 (English, USA), quoted fields not forced to text, special numbers detected.
  calc.start(program, {"-env:UserInstallation=" + profile, "--headless", "--norestore",
                       "--infilter=CSV:44,34,76,1,,1033,false,true", "--convert-to", "fods",
                       "--outdir", work.path(), csvPath});
  if (!calc.waitForFinished(90000)) {
    calc.kill();
    calc.waitForFinished(5000);
    import.failure = "LibreOffice did not finish converting " + csvPath + " within 90 s";
    return import;
  }
  QFile converted(work.filePath(QFileInfo(csvPath).completeBaseName() + ".fods"));
  if (!converted.open(QIODevice::ReadOnly)) {
    import.failure = "LibreOffice made no spreadsheet of " + csvPath + ": " +
                     QString::fromLocal8Bit(calc.readAll());
    return import;
  }
  import.rows = SheetCells(converted.readAll());
  return import;
}

}  // namespace qalt::test
