// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "journal/journal_file.h"
#include "journal/journal_line.h"
#include "numbered_record.h"
#include "support/file_size_limit.h"
#include "support/files.h"

namespace qalt {
namespace {

constexpr int kWriters = 2;

std::string WriterName(int writer) {
  return "writer " + std::to_string(writer);
}

// Runs the writers as programs of their own, each with its own journal on the same file, and
// lets them start appending together.
void AppendFromProcesses(const QString& path, int count, int lineLength,
                         const JournalLimits& limits = {}) {
  std::vector<std::unique_ptr<QProcess>> processes;
  for (int writer = 0; writer < kWriters; ++writer) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral(QALT_JOURNAL_APPENDER),
                   {path, QString::fromStdString(WriterName(writer)), QString::number(count),
                    QString::number(lineLength), QString::number(limits.sizeLimit),
                    QString::number(limits.generations)});
    QVERIFY2(process->waitForStarted(10000), qPrintable(process->errorString()));
    processes.push_back(std::move(process));
  }
  // QProcess sends what is written only when it is waited on: the go to each is sent before
  // anyone waits for a writer to finish.
  for (const auto& process : processes) process->write("\n");
  for (const auto& process : processes) {
    QVERIFY(process->waitForBytesWritten(10000));
    process->closeWriteChannel();
  }
  for (const auto& process : processes) {
    QVERIFY(process->waitForFinished(60000));
    QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
             process->readAllStandardError().constData());
  }
}

// The same within one program: one thread and one journal for each writer.
void AppendFromThreads(const QString& path, int count, int lineLength,
                       const JournalLimits& limits = {}) {
  std::vector<std::optional<CoreMessage>> failures(kWriters);
  {
    std::vector<std::jthread> threads;
    for (int writer = 0; writer < kWriters; ++writer) {
      threads.emplace_back([&, writer] {
        const JournalFile journal(path.toStdString(), limits);
        for (int number = 0; number < count && !failures[writer]; ++number) {
          failures[writer] = journal.Append(
              test::NumberedRecord(WriterName(writer), number, std::size_t(lineLength)));
        }
      });
    }
  }
  for (const auto& failure : failures)
    QVERIFY2(!failure, failure ? failure->English().c_str() : "");
}

// Checks that `lines` hold records 0 to count - 1 of every writer, each once and whole.
void CheckEveryRecordOnce(const QList<QByteArray>& lines, int count, int lineLength) {
  QCOMPARE(lines.size(), kWriters * count);
  std::map<std::string, std::set<int>> numbers;
  for (const QByteArray& line : lines) {
    const std::optional<WriteRecord> record = ParseJournalLine(line.toStdString());
    QVERIFY2(record, line.left(200).constData());
    QCOMPARE(int(line.size()) + 1, lineLength);
    const int number = std::stoi(record->shown);
    QCOMPARE(*record, test::NumberedRecord(record->port, number, std::size_t(lineLength)));
    QVERIFY(numbers[record->port].insert(number).second);
  }
  QCOMPARE(numbers.size(), std::size_t(kWriters));
  for (const auto& [writer, written] : numbers) QCOMPARE(written.size(), std::size_t(count));
}

// The lines of a file of the journal, each without its line break; none when it is absent. A
// last line without its line break is returned as it is, and fails the record checks.
QList<QByteArray> LinesOf(const QString& path) {
  if (!QFileInfo::exists(path)) return {};
  QByteArray bytes = test::ReadBytes(path);
  if (bytes.endsWith('\n')) bytes.chop(1);
  return bytes.isEmpty() ? QList<QByteArray>() : bytes.split('\n');
}

QString Generation(const QString& path, int generation) {
  return QString::fromStdString(JournalFile::GenerationPath(path.toStdString(), generation));
}

}  // namespace

// Several writers append to one journal at once (the window and qaltctl, two qaltctl runs):
// every line of the file is one whole record, and none is lost or doubled.
class TestJournalFile : public QObject {
  Q_OBJECT

 private slots:
  void writersAppendingAtOnceKeepTheirLinesWhole_data() {
    QTest::addColumn<bool>("inProcesses");
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<int>("count");
    QTest::newRow("two programs, 2 KB lines") << true << 2048 << 4000;
    QTest::newRow("two programs, 100 KB lines") << true << 100 * 1024 << 100;
    QTest::newRow("two threads, 2 KB lines") << false << 2048 << 4000;
  }
  void writersAppendingAtOnceKeepTheirLinesWhole() {
    QFETCH(bool, inProcesses);
    QFETCH(int, lineLength);
    QFETCH(int, count);
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.jsonl");

    if (inProcesses) {
      AppendFromProcesses(path, count, lineLength);
    } else {
      AppendFromThreads(path, count, lineLength);
    }
    if (QTest::currentTestFailed()) return;

    // Over the default size limit (16 MB in all) the journal has started a new file.
    QList<QByteArray> lines;
    for (int generation = kJournalGenerations; generation >= 1; --generation) {
      lines += LinesOf(Generation(path, generation));
    }
    lines += LinesOf(path);
    CheckEveryRecordOnce(lines, count, lineLength);
  }

  // Writers appending at once to a journal that starts a new file every few records: together the
  // files hold every record once and whole, each earlier file was full when it was renamed (one
  // renaming at a time, never two for one full file), and the journal reads them in order.
  void writersAppendingAtOnceStartNewFilesOneAtATime_data() {
    QTest::addColumn<bool>("inProcesses");
    QTest::newRow("two programs") << true;
    QTest::newRow("two threads") << false;
  }
  void writersAppendingAtOnceStartNewFilesOneAtATime() {
    QFETCH(bool, inProcesses);
    constexpr int kLineLength = 512;
    constexpr int kCount = 600;
    // Every earlier file is kept, so that every record can be counted.
    const JournalLimits limits{.sizeLimit = 8 * kLineLength, .generations = 400};
    QTemporaryDir dir;
    const QString path = dir.filePath("write-journal.jsonl");

    if (inProcesses) {
      AppendFromProcesses(path, kCount, kLineLength, limits);
    } else {
      AppendFromThreads(path, kCount, kLineLength, limits);
    }
    if (QTest::currentTestFailed()) return;

    QList<QByteArray> lines;
    int generations = 0;
    for (int generation = limits.generations; generation >= 1; --generation) {
      const QFileInfo file(Generation(path, generation));
      if (!file.exists()) {
        QCOMPARE(generations, 0);  // no gaps: the files are numbered from 1 up
        continue;
      }
      ++generations;
      // Renamed as soon as it reached the limit: a second renaming would leave a short one.
      QVERIFY2(file.size() >= qint64(limits.sizeLimit), qPrintable(file.fileName()));
      QVERIFY2(file.size() < qint64(limits.sizeLimit) + kWriters * kLineLength,
               qPrintable(file.fileName()));
      lines += LinesOf(file.filePath());
    }
    lines += LinesOf(path);
    QVERIFY(generations > 100);
    CheckEveryRecordOnce(lines, kCount, kLineLength);

    // The journal reads the files oldest first: each writer's records come in the order written.
    const std::vector<WriteRecord> records = JournalFile(path.toStdString(), limits).ReadAll();
    QCOMPARE(int(records.size()), kWriters * kCount);
    std::map<std::string, int> next;
    for (const WriteRecord& record : records) {
      QCOMPARE(std::stoi(record.shown), next[record.port]++);
    }
  }

  // The journal keeps a few earlier files: the oldest go, and what is left reads in order.
  void onlyTheNewestGenerationsAreKept() {
    constexpr std::size_t kLineLength = 400;
    const JournalLimits limits{.sizeLimit = 3 * kLineLength, .generations = 2};
    QTemporaryDir dir;
    const QString path = dir.filePath("write-journal.jsonl");
    const JournalFile journal(path.toStdString(), limits);
    for (int number = 0; number < 14; ++number) {
      QVERIFY(!journal.Append(test::NumberedRecord("w", number, kLineLength)));
    }

    // Three records a file: 0-2 and 3-5 are gone; 6-8, 9-11 and 12-13 are left.
    QVERIFY(!QFileInfo::exists(Generation(path, 3)));
    QCOMPARE(LinesOf(Generation(path, 2)).size(), 3);
    QCOMPARE(LinesOf(Generation(path, 1)).size(), 3);
    QCOMPARE(LinesOf(path).size(), 2);
    std::vector<WriteRecord> expected;
    for (int number = 6; number < 14; ++number) {
      expected.push_back(test::NumberedRecord("w", number, kLineLength));
    }
    QCOMPARE(journal.ReadAll(), expected);
    QCOMPARE(Generation(path, 1), dir.filePath("write-journal.1.jsonl"));
  }

  // A full disk cuts a record short, or a crash left one cut short: the records after it still
  // read whole, and only the cut one is lost.
  void aRecordCutShortCostsOnlyItself_data() {
    QTest::addColumn<QString>("cut");
    QTest::newRow("disk full half-way through the record") << "half";
    QTest::newRow("disk full before the record") << "none";
    QTest::newRow("a crash left half a line") << "crash";
  }
  void aRecordCutShortCostsOnlyItself() {
    QFETCH(QString, cut);
    if (cut != "crash" && !test::FileSizeLimit::kAvailable) QSKIP("no file size limit here");
    constexpr std::size_t kLine = 300;
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.jsonl");
    const JournalFile journal(path.toStdString());
    QVERIFY(!journal.Append(test::NumberedRecord("w", 1, kLine)));

    const std::string second = ToJournalLine(test::NumberedRecord("w", 2, kLine));
    if (cut == "crash") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::Append));
      file.write(second.substr(0, kLine / 2).c_str());
    } else {
      const test::FileSizeLimit full(kLine + (cut == "half" ? kLine / 2 : 0));
      const std::optional<CoreMessage> failure =
          journal.Append(test::NumberedRecord("w", 2, kLine));
      QVERIFY(failure);
      QVERIFY2(failure->English().starts_with("Cannot write to the journal " + path.toStdString() +
                                              ": "),
               failure->English().c_str());
    }
    QVERIFY(!journal.Append(test::NumberedRecord("w", 3, kLine)));
    QVERIFY(!journal.Append(test::NumberedRecord("w", 4, kLine)));

    const std::vector<WriteRecord> records = journal.ReadAll();
    QCOMPARE(records.size(), std::size_t(3));
    QCOMPARE(records[0], test::NumberedRecord("w", 1, kLine));
    QCOMPARE(records[1], test::NumberedRecord("w", 3, kLine));
    QCOMPARE(records[2], test::NumberedRecord("w", 4, kLine));
    // A cut record has a line of its own only when this program cut it; nothing else is added.
    const int lines = int(test::ReadBytes(path).count('\n'));
    QCOMPARE(lines, cut == "half" ? 4 : 3);
  }
};

}  // namespace qalt

QTEST_GUILESS_MAIN(qalt::TestJournalFile)
#include "tst_journal_file.moc"
