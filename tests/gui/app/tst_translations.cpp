// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace qalt {
namespace {

// The messages of a .ts file as "context|source", and those of them not finished.
struct TsMessages {
  QSet<QString> all;
  QStringList unfinished;
};

// Gives empty results when the file cannot be opened, so a caller has to check `all` before it
// trusts an empty difference or an empty `unfinished`.
TsMessages ReadTs(const QString& path) {
  TsMessages messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  QString context;
  QString source;
  while (!xml.atEnd()) {
    // False here means a closing tag, not the end of the file: the loop goes on to the next
    // sibling or parent. `context` and `source` keep their last values, which is how a translation
    // is matched to the text before it.
    if (!xml.readNextStartElement()) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"source") {
      source = xml.readElementText();
      messages.all.insert(context + '|' + source);
    } else if (xml.name() == u"translation") {
      const QString type = xml.attributes().value("type").toString();
      // Any type attribute counts as not finished, whatever the element holds; without one, only
      // an empty text does. A source "Open" in context "Menu" marked unfinished is listed as
      // "Menu|Open (unfinished)".
      if (!type.isEmpty() || xml.readElementText().isEmpty()) {
        messages.unfinished << context + '|' + source + (type.isEmpty() ? "" : " (" + type + ")");
      }
    }
  }
  return messages;
}

// A QSet has no stable order; sorting keeps a failed comparison's output the same from run to run.
QStringList Sorted(QSet<QString> set) {
  QStringList list(set.begin(), set.end());
  list.sort();
  return list;
}

}  // namespace

// Every text of the window is in translations/qalt_zh_TW.ts, translated.
class TestTranslations : public QObject {
  Q_OBJECT

 private slots:
  void everyTextOfTheSourcesIsInTheTranslation();
  void everyEntryIsTranslated();
  void noBareTextReachesTheWindow_data();
  void noBareTextReachesTheWindow();
};

void TestTranslations::everyTextOfTheSourcesIsInTheTranslation() {
  QTemporaryDir folder;
  const QString scanned = folder.filePath("scanned.ts");
  QProcess lupdate;
  lupdate.setWorkingDirectory(QALT_SOURCE_DIR);
  // Each option and folder becomes an argument of its own, with no shell between, so spaces inside
  // one do not split it.
  const QStringList arguments = QString(QALT_LUPDATE_OPTIONS).split('|') +
                                QString(QALT_TRANSLATED_FOLDERS).split('|') +
                                QStringList{"-ts", scanned};
  lupdate.start(QALT_LUPDATE, arguments);
  // False when lupdate could not start as well as when it takes over a minute.
  QVERIFY(lupdate.waitForFinished(60000));
  QCOMPARE(lupdate.exitCode(), 0);
  const QSet<QString> inSources = ReadTs(scanned).all;
  const QSet<QString> inTranslation = ReadTs(QALT_TS_FILE).all;
  // With nothing scanned, the first comparison below would pass on an empty difference.
  QVERIFY(!inSources.isEmpty());
  // New texts: `cmake --build build --target update_translations`, then translate them.
  QCOMPARE(Sorted(inSources - inTranslation), QStringList());
  // Texts the sources no longer have.
  QCOMPARE(Sorted(inTranslation - inSources), QStringList());
}

void TestTranslations::everyEntryIsTranslated() {
  const TsMessages messages = ReadTs(QALT_TS_FILE);
  // An unreadable file has no unfinished entries either, and would pass without this.
  QVERIFY(!messages.all.isEmpty());
  QCOMPARE(messages.unfinished, QStringList());
}

void TestTranslations::noBareTextReachesTheWindow_data() {
  QTest::addColumn<QString>("call");
  for (const char* call :
       {"setText", "setWindowTitle", "setTitle", "setPlaceholderText", "setToolTip", "addAction",
        "addMenu", "showMessage", "ShowMessage", "ShowError", "QLabel", "QPushButton", "QGroupBox",
        "QToolBar", "QDockWidget", "SetStatusText", "SetWriteStatus", "ShowNote"}) {
    QTest::newRow(call) << QString(call);
  }
}

// For setText, the pattern finds setText("Port") and setText(0, "Port"), but not
// setText(tr("Port")), whose inner parenthesis stops it, nor setText(""), which shows nothing.
void TestTranslations::noBareTextReachesTheWindow() {
  QFETCH(QString, call);
  // A call whose text argument is a plain literal, or a literal joined to something: the user
  // would read it in English whatever the language.
  const QRegularExpression bare("\\b" + call + "\\((?:[^,()]*,\\s*)?\"[^\"]");
  QStringList found;
  QDirIterator files(QString(QALT_SOURCE_DIR) + "/gui", {"*.cpp", "*.h"}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    int line = 0;
    while (!file.atEnd()) {
      ++line;
      const QString text = QString::fromUtf8(file.readLine());
      // Hits are gathered over all the files, so one failure lists every place as path:line.
      if (bare.match(text).hasMatch()) found << path + ":" + QString::number(line);
    }
  }
  QCOMPARE(found, QStringList());
}

}  // namespace qalt

QTEST_MAIN(qalt::TestTranslations)
#include "tst_translations.moc"
