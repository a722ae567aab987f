// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace qalt {

// scripts/guide_pictures.sh takes every picture the user guide shows, from the real windows.
class TestGuidePictures : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void everyPictureOfTheGuideIsTaken_data();
  void everyPictureOfTheGuideIsTaken();
  void everyPictureTakenIsInTheGuide();

 private:
  static QString SourcePath(const QString& relative) {
    return QDir(qEnvironmentVariable("QALT_SOURCE_DIR")).filePath(relative);
  }
  // The pictures docs/guide.md shows, as "pictures/NAME.png" in its image links.
  static QStringList PicturesOfTheGuide();

  QTemporaryDir taken_;
};

QStringList TestGuidePictures::PicturesOfTheGuide() {
  QFile guide(SourcePath("docs/guide.md"));
  if (!guide.open(QIODevice::ReadOnly)) return {};
  const QString text = QString::fromUtf8(guide.readAll());
  static const QRegularExpression link(R"(!\[[^\]]*\]\(pictures/([^)]+\.png)\))");
  QStringList names;
  for (const QRegularExpressionMatch& match : link.globalMatch(text)) {
    if (!names.contains(match.captured(1))) names << match.captured(1);
  }
  return names;
}

void TestGuidePictures::initTestCase() {
  QVERIFY(taken_.isValid());
  QProcess script;
  script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  script.start("bash", {SourcePath("scripts/guide_pictures.sh"), taken_.path()});
  QVERIFY(script.waitForFinished(100000));
  QCOMPARE(script.exitStatus(), QProcess::NormalExit);
  QCOMPARE(script.exitCode(), 0);
}

void TestGuidePictures::everyPictureOfTheGuideIsTaken_data() {
  QTest::addColumn<QString>("name");
  const QStringList names = PicturesOfTheGuide();
  QVERIFY2(names.size() >= 8, "docs/guide.md shows too few pictures");
  for (const QString& name : names) QTest::newRow(qPrintable(name)) << name;
}

// A blank or half-drawn window has a handful of colours; a real one has text, icons and shades.
void TestGuidePictures::everyPictureOfTheGuideIsTaken() {
  QFETCH(QString, name);
  const QImage picture(QDir(taken_.path()).filePath(name));
  QVERIFY2(!picture.isNull(), qPrintable(name + " was not written"));
  QVERIFY(picture.width() >= 100 && picture.height() >= 60);
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
  }
  QVERIFY2(colours.size() > 16, qPrintable(QString("%1 colours").arg(colours.size())));
}

// A picture no longer shown is one the guide lost, or one the script takes for nothing. The sets
// at twice the scale and under a dark palette are there to be looked at, not shown.
void TestGuidePictures::everyPictureTakenIsInTheGuide() {
  const QDir folder(taken_.path());
  QStringList taken;
  QDirIterator files(taken_.path(), {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString name = folder.relativeFilePath(files.next());
    if (!name.startsWith("scale-2/") && !name.startsWith("dark/")) taken << name;
  }
  taken.sort();
  QStringList shown = PicturesOfTheGuide();
  shown.sort();
  QCOMPARE(taken, shown);
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestGuidePictures)
#include "tst_guide_pictures.moc"
