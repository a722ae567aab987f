// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTest>

#include "journal/journal_file.h"
#include "storage/app_data.h"
#include "storage/window_language.h"
#include "support/preferences_folder.h"

namespace qalt {
namespace {

constexpr std::uintmax_t kMegabyte = 1024 * 1024;

QSettings UserSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, kPreferencesOrganization,
                   kPreferencesApplication);
}

// Writes the preferences file as a user would by hand: `line` after the data folder, or nothing.
void WriteSettingsFile(const test::PreferencesFolder& folder, const QByteArray& line) {
  QFile file(UserSettings().fileName());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[General]\ndataFolder=" + folder.Path().toUtf8() + "/data\n" + line + "\n");
  // Qt reads a preferences file again only when its size or time changed.
  QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                           QFileDevice::FileModificationTime));
}

}  // namespace

// What the program and qaltctl take from the preferences file besides the data folder: where the
// journal starts a new file, and the language the window speaks.
class TestUserPreferences : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QLocale::setDefault(QLocale::c()); }

  // A hand-edited size is taken only as a whole number of megabytes; anything else leaves the
  // default, and a size too large for a journal worth reading is taken as the largest.
  void journalSizeLimitFromThePreferences_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<qulonglong>("limit");
    const qulonglong fallback = kDefaultJournalSizeLimit;
    const qulonglong largest = qulonglong(kLargestJournalMegabytes) * kMegabyte;
    QTest::newRow("missing") << QByteArray() << fallback;
    QTest::newRow("empty") << QByteArray("journalMaxMegabytes=") << fallback;
    QTest::newRow("one") << QByteArray("journalMaxMegabytes=1") << qulonglong(kMegabyte);
    QTest::newRow("fifty, spaces around")
        << QByteArray("journalMaxMegabytes=  50 ") << 50 * qulonglong(kMegabyte);
    QTest::newRow("leading zeros")
        << QByteArray("journalMaxMegabytes=0007") << 7 * qulonglong(kMegabyte);
    QTest::newRow("the largest") << QByteArray("journalMaxMegabytes=1024") << largest;
    QTest::newRow("above the largest") << QByteArray("journalMaxMegabytes=1025") << largest;
    QTest::newRow("huge") << QByteArray("journalMaxMegabytes=99999999999999999999999") << largest;
    QTest::newRow("huge after zeros")
        << QByteArray("journalMaxMegabytes=000000000000000000002000") << largest;
    QTest::newRow("zero") << QByteArray("journalMaxMegabytes=0") << fallback;
    QTest::newRow("zeros") << QByteArray("journalMaxMegabytes=000") << fallback;
    QTest::newRow("negative") << QByteArray("journalMaxMegabytes=-5") << fallback;
    QTest::newRow("a fraction") << QByteArray("journalMaxMegabytes=0.5") << fallback;
    QTest::newRow("with a unit") << QByteArray("journalMaxMegabytes=10MB") << fallback;
    QTest::newRow("a word") << QByteArray("journalMaxMegabytes=big") << fallback;
    QTest::newRow("a list") << QByteArray("journalMaxMegabytes=5, 6") << fallback;
    QTest::newRow("other digits") << QByteArray("journalMaxMegabytes=\xd9\xa5") << fallback;
  }
  void journalSizeLimitFromThePreferences() {
    QFETCH(QByteArray, line);
    QFETCH(qulonglong, limit);
    const test::PreferencesFolder folder;
    WriteSettingsFile(folder, line);

    QCOMPARE(qulonglong(JournalSizeLimit()), limit);
  }

  // The window and qaltctl start in the language last chosen in the window; without a choice
  // (or with one that is not a language), in the system locale's.
  void windowLanguageFromThePreferencesElseTheLocale_data() {
    QTest::addColumn<QByteArray>("saved");  // the [view] displayLanguage line, or nothing
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("language");
    QTest::newRow("no choice, English locale") << QByteArray() << "en_US" << int(kEnglish);
    QTest::newRow("no choice, German locale") << QByteArray() << "de_DE" << int(kEnglish);
    QTest::newRow("no choice, Taiwan") << QByteArray() << "zh_TW" << int(kTraditionalChinese);
    QTest::newRow("no choice, Hong Kong") << QByteArray() << "zh_HK" << int(kTraditionalChinese);
    QTest::newRow("no choice, mainland") << QByteArray() << "zh_CN" << int(kTraditionalChinese);
    QTest::newRow("English chosen, Chinese locale") << QByteArray("0") << "zh_TW" << int(kEnglish);
    QTest::newRow("Chinese chosen, English locale")
        << QByteArray("1") << "en_US" << int(kTraditionalChinese);
    QTest::newRow("not a language, Chinese locale")
        << QByteArray("7") << "zh_TW" << int(kTraditionalChinese);
    QTest::newRow("not a number, English locale") << QByteArray("zh") << "en_US" << int(kEnglish);
  }
  void windowLanguageFromThePreferencesElseTheLocale() {
    QFETCH(QByteArray, saved);
    QFETCH(QString, locale);
    QFETCH(int, language);
    const test::PreferencesFolder folder;
    WriteSettingsFile(folder, saved.isNull() ? QByteArray() : "[view]\ndisplayLanguage=" + saved);
    QLocale::setDefault(QLocale(locale));

    QCOMPARE(int(WindowLanguage()), language);
  }
};

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestUserPreferences)
#include "tst_user_preferences.moc"
