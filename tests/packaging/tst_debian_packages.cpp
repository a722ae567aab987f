// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace qalt {

// The two Debian packages CPack makes of this build, made into a temporary folder: what each
// holds and needs, and what lintian, appstreamcli and desktop-file-validate say of them.
class TestDebianPackages : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void lintianFindsNoErrorOrWarning();
  void eachPackageCarriesCopyrightAndChangelog_data();
  void eachPackageCarriesCopyrightAndChangelog();
  void cliPackageNeedsNoDisplay();
  void windowPackageNeedsTheSameCliAQpaPluginAndACjkFont();
  void packagesHoldEveryInstalledFileOnce();
  void metainfoValidatesAndNamesThisRelease();
  void menuEntryValidates();

 private:
  struct Run {
    int exitCode = -1;
    QString out;
  };
  // Runs a program to its end with its output and errors together; packing and lintian take
  // seconds, more on a busy machine.
  static Run Start(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) {
      process.kill();
      process.waitForFinished();
      return {-1, "timed out: " + program};
    }
    const int exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {exitCode, QString::fromUtf8(process.readAll())};
  }
  QString Field(const QString& package, const QString& field) const {
    return Start("dpkg-deb", {"--field", debs_.value(package), field}).out.trimmed();
  }
  // Where a package's files were unpacked.
  QString Unpacked(const QString& package) const { return out_.filePath("unpacked/" + package); }
  // Every file below `root`, as a path relative to it.
  static QSet<QString> Files(const QString& root) {
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files.insert(QDir(root).relativeFilePath(it.next()));
    return files;
  }
  static QString Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
  QString Metainfo() const {
    const QDir folder(Unpacked(kWindowPackage) + "/usr/share/metainfo");
    const QStringList found = folder.entryList({"*.metainfo.xml"}, QDir::Files);
    return found.size() == 1 ? folder.filePath(found.first()) : QString();
  }

  static constexpr const char* kCliPackage = "qalt-cli";
  static constexpr const char* kWindowPackage = "qalt";
  QTemporaryDir out_;
  QHash<QString, QString> debs_;  // package name -> .deb path
};

void TestDebianPackages::initTestCase() {
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      QSKIP(qPrintable(QString("%1 is not installed (Debian package dpkg-dev): the packages are "
                               "not built")
                           .arg(tool)));
    }
  }
  QVERIFY(out_.isValid());
  const Run pack =
      Start(qEnvironmentVariable("QALT_CPACK"),
            {"--config", qEnvironmentVariable("QALT_CPACK_CONFIG"), "-B", out_.path()});
  QVERIFY2(pack.exitCode == 0, qPrintable(pack.out));
  for (const QString package : {kCliPackage, kWindowPackage}) {
    const QStringList found = QDir(out_.path()).entryList({package + "_*.deb"}, QDir::Files);
    QVERIFY2(found.size() == 1, qPrintable(package + ": " + found.join(' ')));
    debs_.insert(package, out_.filePath(found.first()));
    QVERIFY(QDir().mkpath(Unpacked(package)));
    const Run unpack = Start("dpkg-deb", {"--extract", debs_[package], Unpacked(package)});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.out));
  }
}

// lintian's errors and warnings fail it; of its notes, the packaging's own strip leaves no
// unneeded section, and a build with Debian's flags leaves no hardening gap.
void TestDebianPackages::lintianFindsNoErrorOrWarning() {
  if (QStandardPaths::findExecutable("lintian").isEmpty()) {
    QSKIP("lintian is not installed (scripts/setup.sh installs it)");
  }
  const Run lintian = Start("lintian", {"--info", "--fail-on", "error,warning", debs_[kCliPackage],
                                        debs_[kWindowPackage]});
  QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.out));
  QVERIFY2(!lintian.out.contains("binary-has-unneeded-section"), qPrintable(lintian.out));
  if (qEnvironmentVariable("QALT_DEBIAN_BUILD_FLAGS") == "ON") {
    QVERIFY2(!lintian.out.contains("hardening-"), qPrintable(lintian.out));
  }
}

void TestDebianPackages::eachPackageCarriesCopyrightAndChangelog_data() {
  QTest::addColumn<QString>("package");
  QTest::newRow(kCliPackage) << QString(kCliPackage);
  QTest::newRow(kWindowPackage) << QString(kWindowPackage);
}

// The machine-readable copyright and the changelog of this very version, compressed without a
// name or time so that the same sources make the same package.
void TestDebianPackages::eachPackageCarriesCopyrightAndChangelog() {
  QFETCH(QString, package);
  const QString doc = Unpacked(package) + "/usr/share/doc/" + package + "/";
  const QString copyright = Read(doc + "copyright");
  QVERIFY(copyright.startsWith(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  QVERIFY(copyright.contains("\nFiles: *\n"));
  QVERIFY(copyright.contains("\nLicense: GPL-3.0-or-later\n"));
  QVERIFY(copyright.contains("/usr/share/common-licenses/GPL-3"));

  QFile changelog(doc + "changelog.Debian.gz");
  QVERIFY(changelog.open(QIODevice::ReadOnly));
  const QByteArray header = changelog.read(10);
  QCOMPARE(header.left(2), QByteArray("\x1f\x8b"));
  const char kOriginalName = 0x08;
  QVERIFY2((header[3] & kOriginalName) == 0, "the gzip header names the file");
  QCOMPARE(header.mid(4, 4), QByteArray(4, '\0'));  // no time
  const Run unpacked = Start("gzip", {"-dc", changelog.fileName()});
  QCOMPARE(unpacked.exitCode, 0);
  const QString top = unpacked.out.section('\n', 0, 0);
  QCOMPARE(top.section(' ', 0, 1),
           Field(package, "Source") + " (" + Field(package, "Version") + ")");
}

// qaltctl and qalt-drive-sim install on a machine without a display: nothing of Qt's GUI stack.
void TestDebianPackages::cliPackageNeedsNoDisplay() {
  const QString depends = Field(kCliPackage, "Depends");
  for (const char* library : {"libqt6core6", "libqt6serialport6"}) {
    QVERIFY2(depends.contains(library), qPrintable(depends));
  }
  static const QRegularExpression display(
      "libqt6gui|libqt6widgets|libqt6charts|libqt6opengl|qt6-qpa-plugins|libgl|libegl|libx11",
      QRegularExpression::CaseInsensitiveOption);
  QVERIFY2(!display.match(depends).hasMatch(), qPrintable(depends));

  const QSet<QString> files = Files(Unpacked(kCliPackage));
  for (const char* file :
       {"usr/bin/qaltctl", "usr/bin/qalt-drive-sim", "usr/share/man/man1/qaltctl.1.gz",
        "usr/share/man/man1/qalt-drive-sim.1.gz",
        "usr/share/bash-completion/completions/qaltctl"}) {
    QVERIFY2(files.contains(file), file);
  }
  QVERIFY(!files.contains("usr/bin/qalt"));
}

// The window program runs qaltctl's exact version, draws through a QPA plugin no library
// dependency names, and shows the Chinese sheet texts with one of two CJK fonts; so does the
// report program it brings.
void TestDebianPackages::windowPackageNeedsTheSameCliAQpaPluginAndACjkFont() {
  const QStringList depends = Field(kWindowPackage, "Depends").split(", ");
  QVERIFY2(depends.contains(QString("%1 (= %2)").arg(kCliPackage, Field(kCliPackage, "Version"))),
           qPrintable(depends.join(", ")));
  QVERIFY(depends.contains("qt6-qpa-plugins"));
  if (QALT_DISPLAY_LANGUAGE == 1) {
    QVERIFY2(depends.contains("fonts-noto-cjk | fonts-wqy-microhei"),
             qPrintable(depends.join(", ")));
  }
  static const QRegularExpression widgets("^libqt6widgets6 ");
  QVERIFY(!depends.filter(widgets).isEmpty());
  QVERIFY(Files(Unpacked(kWindowPackage)).contains("usr/bin/qalt"));
  // qaltctl report hands over to it: it needs Qt Gui, so it comes with the window program.
  QVERIFY(Files(Unpacked(kWindowPackage)).contains("usr/libexec/qalt/qalt-report"));
}

// An installed file left out of both components would be in neither package.
void TestDebianPackages::packagesHoldEveryInstalledFileOnce() {
  QTemporaryDir prefix;
  QVERIFY(prefix.isValid());
  const Run install =
      Start(qEnvironmentVariable("QALT_CMAKE"),
            {"--install", qEnvironmentVariable("QALT_BUILD_DIR"), "--prefix", prefix.path()});
  QVERIFY2(install.exitCode == 0, qPrintable(install.out));
  const QSet<QString> installed = Files(prefix.path());

  const QSet<QString> cli = Files(Unpacked(kCliPackage) + "/usr");
  const QSet<QString> window = Files(Unpacked(kWindowPackage) + "/usr");
  QVERIFY2(!cli.intersects(window),
           qPrintable(QStringList(QSet(cli).intersect(window).values()).join(' ')));
  QStringList missing = QSet(installed).subtract(cli).subtract(window).values();
  missing.sort();
  QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
  QCOMPARE(cli.size() + window.size(), installed.size());
}

void TestDebianPackages::metainfoValidatesAndNamesThisRelease() {
  const QString metainfo = Metainfo();
  QVERIFY(!metainfo.isEmpty());
  const QString text = Read(metainfo);
  QVERIFY2(text.contains(QString("<release version=\"%1\"").arg(QALT_VERSION)),
           "the metainfo's newest release is not this version");
  static const QRegularExpression launchable(
      R"(<launchable type="desktop-id">([^<]+)</launchable>)");
  const QString entry = launchable.match(text).captured(1);
  QVERIFY2(QFile::exists(Unpacked(kWindowPackage) + "/usr/share/applications/" + entry),
           qPrintable(entry));

  if (QStandardPaths::findExecutable("appstreamcli").isEmpty()) {
    QSKIP("appstreamcli is not installed (Debian package appstream; scripts/setup.sh installs it)");
  }
  // Offline: the screenshots are named by the address the project publishes them at.
  const Run validation = Start("appstreamcli", {"validate", "--pedantic", "--no-net", metainfo});
  QVERIFY2(validation.exitCode == 0, qPrintable(validation.out));
}

void TestDebianPackages::menuEntryValidates() {
  if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
    QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
  }
  const QDir applications(Unpacked(kWindowPackage) + "/usr/share/applications");
  const QStringList entries = applications.entryList({"*.desktop"}, QDir::Files);
  QCOMPARE(entries.size(), 1);
  const Run validation = Start("desktop-file-validate", {applications.filePath(entries.first())});
  QVERIFY2(validation.exitCode == 0 && validation.out.isEmpty(), qPrintable(validation.out));
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestDebianPackages)
#include "tst_debian_packages.moc"
