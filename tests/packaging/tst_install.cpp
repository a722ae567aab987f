// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/version.h"
#include "support/qaltctl_process.h"

namespace qalt {

// `cmake --install` into a fresh prefix: every file the menu entry, the manuals and the bash
// completion name is installed where they say, and the installed programs run.
class TestInstall : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void programsPrintTheirVersion_data();
  void programsPrintTheirVersion();
  void menuEntryStartsTheProgramWithItsIcon();
  void manualsNameInstalledFiles_data();
  void manualsNameInstalledFiles();
  void completionOffersWhatQaltctlTakes_data();
  void completionOffersWhatQaltctlTakes();

 private:
  using Run = test::QaltctlResult;
  static Run Start(const QString& program, const QStringList& arguments);
  QString Installed(const QString& relative) const {
    return QDir(prefix_.path()).filePath(relative);
  }
  // One section of a manual page's source, up to the next.
  static QString Section(const QString& page, const QString& name) {
    // A name of two words is quoted.
    const QString heading = name.contains(' ') ? '"' + name + '"' : name;
    const qsizetype start = page.indexOf(".SH " + heading + "\n");
    if (start < 0) return {};
    return page.mid(start, page.indexOf("\n.SH ", start + 1) - start);
  }
  // Where a path the build wrote into a file (under its configured prefix) was installed.
  QString InstalledFromConfigured(const QString& path) const;

  QTemporaryDir prefix_;
};

TestInstall::Run TestInstall::Start(const QString& program, const QStringList& arguments) {
  return test::RunProgram(program, arguments);
}

QString TestInstall::InstalledFromConfigured(const QString& path) const {
  const QString configured = qEnvironmentVariable("QALT_CONFIGURED_PREFIX") + "/";
  if (!path.startsWith(configured)) return {};
  return Installed(path.mid(configured.size()));
}

void TestInstall::initTestCase() {
  QVERIFY(prefix_.isValid());
  const Run install =
      Start(qEnvironmentVariable("QALT_CMAKE"),
            {"--install", qEnvironmentVariable("QALT_BUILD_DIR"), "--prefix", prefix_.path()});
  QVERIFY2(install.exitCode == 0, qPrintable(install.err));
}

void TestInstall::programsPrintTheirVersion_data() {
  QTest::addColumn<QString>("program");
  for (const char* program : {"qalt", "qaltctl", "qalt-drive-sim"}) {
    QTest::newRow(program) << QString(program);
  }
}

void TestInstall::programsPrintTheirVersion() {
  QFETCH(QString, program);
  const Run run = Start(Installed("bin/" + program), {"--version"});
  QCOMPARE(run.exitCode, 0);
  QCOMPARE(run.out, QString::fromStdString(VersionLine(program.toStdString())));
  QVERIFY(run.out.endsWith(" " + QString(QALT_VERSION) + "\n"));
}

void TestInstall::menuEntryStartsTheProgramWithItsIcon() {
  const QString entryPath = Installed("share/applications/qalt.desktop");
  QVERIFY(QFileInfo::exists(entryPath));
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  if (!validator.isEmpty()) {
    const Run validation = Start(validator, {entryPath});
    QVERIFY2(validation.exitCode == 0 && validation.out.isEmpty(), qPrintable(validation.out));
  }

  QSettings entry(entryPath, QSettings::IniFormat);
  entry.beginGroup("Desktop Entry");
  const QString program = entry.value("Exec").toString().section(' ', 0, 0);
  QVERIFY(QFileInfo(Installed("bin/" + program)).isExecutable());
  const QString icon = entry.value("Icon").toString();
  QVERIFY(QFileInfo::exists(Installed("share/icons/hicolor/scalable/apps/" + icon + ".svg")));
  const QDir hicolor(Installed("share/icons/hicolor"));
  int sizes = 0;
  for (const QString& folder : hicolor.entryList({"*x*"}, QDir::Dirs)) {
    const QImage picture(hicolor.filePath(folder + "/apps/" + icon + ".png"));
    QVERIFY2(!picture.isNull(), qPrintable(folder));
    QCOMPARE(QString("%1x%2").arg(picture.width()).arg(picture.height()), folder);
    ++sizes;
  }
  QVERIFY(sizes >= 4);
}

void TestInstall::manualsNameInstalledFiles_data() {
  QTest::addColumn<QString>("program");
  for (const char* program : {"qalt", "qaltctl", "qalt-drive-sim"}) {
    QTest::newRow(program) << QString(program);
  }
}

// The FILES and SEE ALSO sections of each page, and its synopsis taken from --help.
void TestInstall::manualsNameInstalledFiles() {
  QFETCH(QString, program);
  const QString page = Installed("share/man/man1/" + program + ".1.gz");
  const Run unpacked = Start("gzip", {"-dc", page});
  QVERIFY2(unpacked.exitCode == 0, qPrintable(page));
  const QString text = unpacked.out;
  QVERIFY(QString(text).remove('\\').contains(".SH SYNOPSIS\n.B " + program));
  QVERIFY(text.contains(QString(QALT_VERSION)));

  const QString files = Section(text, "FILES");
  static const QRegularExpression file(R"(^\.I (/\S+)$)", QRegularExpression::MultilineOption);
  for (const QRegularExpressionMatch& match : file.globalMatch(files)) {
    const QString installed = InstalledFromConfigured(match.captured(1));
    QVERIFY2(!installed.isEmpty() && QFileInfo::exists(installed), qPrintable(match.captured(1)));
  }
  static const QRegularExpression seeAlso(R"(^\.BR ([a-z\\-]+) \(1\))",
                                          QRegularExpression::MultilineOption);
  int references = 0;
  for (const QRegularExpressionMatch& match : seeAlso.globalMatch(Section(text, "SEE ALSO"))) {
    const QString name = match.captured(1).remove('\\');
    QVERIFY2(QFileInfo::exists(Installed("share/man/man1/" + name + ".1.gz")), qPrintable(name));
    ++references;
  }
  QVERIFY(references >= 2);
}

void TestInstall::completionOffersWhatQaltctlTakes_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QStringList>("offered");
  QTest::newRow("commands") << "qaltctl "
                            << QStringList{"ports", "probe", "read", "write", "set",    "monitor",
                                           "show",  "save",  "load", "diff",  "history"};
  QTest::newRow("options") << "qaltctl --"
                           << QStringList{"--port", "--ports-from", "--json", "--help",
                                          "--version"};
  QTest::newRow("a port") << "qaltctl --port de" << QStringList{"demo"};
  QTest::newRow("a port after =") << "qaltctl --port=de" << QStringList{"demo"};
  QTest::newRow("a command after the port") << "qaltctl --port demo re" << QStringList{"read"};
  QTest::newRow("parameters of read") << "qaltctl --port demo read Pn100 Pn90"
                                      << QStringList{"Pn901", "Pn902", "Pn903", "Pn904", "Pn905",
                                                     "Pn906", "Pn907", "Pn908", "Pn909"};
  QTest::newRow("no parameter after write's")
      << "qaltctl --port demo write Pn904 " << QStringList{};
  QTest::newRow("choices of a command's option")
      << "qaltctl show --lang " << QStringList{"en", "zh"};
  QTest::newRow("a command's options")
      << "qaltctl --port demo monitor --c" << QStringList{"--count", "--csv"};
}

void TestInstall::completionOffersWhatQaltctlTakes() {
  QFETCH(QString, line);
  QFETCH(QStringList, offered);
  const QString script =
      "source \"$1\"; COMP_LINE=$2; COMP_POINT=${#2}; read -ra COMP_WORDS <<<\"$2\"; "
      "[[ $2 == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
      "_qaltctl; printf '%s\\n' \"${COMPREPLY[@]}\"";
  QProcess bash;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("PATH", Installed("bin") + ":" + environment.value("PATH"));
  bash.setProcessEnvironment(environment);
  bash.start("bash",
             {"-c", script, "bash", Installed("share/bash-completion/completions/qaltctl"), line});
  QVERIFY(bash.waitForFinished(30000));
  QCOMPARE(bash.exitCode(), 0);
  QStringList words =
      QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  words.sort();
  offered.sort();
  QCOMPARE(words, offered);
}

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestInstall)
#include "tst_install.moc"
