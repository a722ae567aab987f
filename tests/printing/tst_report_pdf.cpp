// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "printing/report_painter.h"
#include "report/commissioning_report.h"
#include "support/pdf_text.h"
#include "values/value_store.h"

using namespace qalt;
using namespace qalt::test;

namespace {

// Values that differ from parameter to parameter, so a row's value cannot be found in another
// row by chance; Pn000 names the model and Pn904 (3000) sets the limits.
ValueStore DistinctValues(const std::string& pn000) {
  ValueStore store{CatalogueValueSets()};
  for (int sheet = 0; sheet < kSheetCount; ++sheet) {
    for (std::size_t i = 0; i < store.SheetTexts(sheet).size(); ++i) {
      const auto number = static_cast<std::uint16_t>(sheet * 100 + i);
      char text[8];
      // Steps of 7 keep the values distinct: Pn100 gets 0x1000 + 700 = 0x12BC and Pn101 gets
      // 0x12C3. Numbers stay below 1000, so the sum does not reach the 16-bit mask and always
      // takes four digits.
      std::snprintf(text, sizeof text, "%04X", (0x1000u + number * 7u) & 0xFFFFu);
      store.StoreDriveText(number, text);
    }
  }
  // Pn000 and Pn904 are set after the loop because the loop has given them pattern values too.
  store.StoreDriveText(0, pn000);
  store.StoreDriveText(904, "0BB8");
  // The limits are set to 3000 to agree with the 0BB8 just stored in Pn904; the two must be
  // changed together.
  for (const int sheet : {3, 4, 7}) store.RuntimeLimits.ApplyMaxSpeed(sheet, 3000);
  return store;
}

// Builds a log entry of a write that the drive accepted. An empty `before` stands for a value that
// was not known before the write.
WriteRecord Accepted(std::uint16_t parameter, std::string before, std::string after,
                     std::string time) {
  WriteRecord record;
  record.time = std::move(time);
  record.parameter = parameter;
  record.before = std::move(before);
  record.after = std::move(after);
  record.accepted = true;
  return record;
}

// A report of the drive whose Pn000 reads `pn000`, of `model` (0: all ten sheets).
CommissioningReport MakeReport(const std::string& pn000, std::uint16_t model, std::int32_t language,
                               std::string note = "Commissioned on line 4") {
  ReportIdentity identity;
  identity.port = "/dev/ttyUSB0";
  identity.date = "2026-12-18T08:00:00.000+00:00";
  identity.model = model;
  // One change has a known old value and one has none, so both forms of the "before" column reach
  // the PDF.
  const std::vector<WriteRecord> writes = {
      Accepted(304, "0BB8", "FFFB", "2026-12-18T07:58:00.000+00:00"),
      Accepted(100, "", "07D0", "2026-12-18T07:59:00.000+00:00"),
  };
  return MakeCommissioningReport(identity, DistinctValues(pn000), writes, language,
                                 std::move(note));
}

QString Qs(const std::string& text) {
  return QString::fromStdString(text);
}

// Writes the report's PDF and reads its text back; empty when it could not.
QString WrittenText(const CommissioningReport& report, const QString& path) {
  QFile file(path);
  // A failed open or write gives an empty text, which callers check first so that the failure is
  // not taken for missing rows.
  if (!file.open(QIODevice::WriteOnly) || file.write(ReportPdf(report)) < 0) return {};
  // The file must be closed before its text is extracted, or data still in the buffer could be
  // missing from what is read back.
  file.close();
  return PdfText(path);
}

// A table row as pdftotext lays it out: its first line starts with the number and ends with
// the last column.
bool HasRowLine(const QString& text, const QString& first, const QStringList& inner,
                const QString& last) {
  for (const QString& line : LinesWith(text, first)) {
    const QStringList words = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // Requiring the number as first word and the last column as last word skips other lines that
    // merely mention the number, such as a sentence in a list.
    if (words.isEmpty() || words.front() != first || words.back() != last) continue;
    // The inner texts may stand in any order, but each must equal a whole word, so 10 is not found
    // in 100. A text with a blank in it could not match.
    if (std::all_of(inner.begin(), inner.end(),
                    [&](const QString& word) { return words.contains(word); })) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Each test builds a report in memory, writes it as a PDF into the temporary folder and compares
// the text extracted from that PDF with the report or with fixed texts. The extraction relies on
// the poppler tools, so without them the tests are skipped. The folder is shared by all tests and
// removed with the object; each test uses its own file name, and further rows of a test overwrite
// its file.
class TestReportPdf : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void everyParameterRowAndChangeIsInThePdf_data();
  void everyParameterRowAndChangeIsInThePdf();
  void everyPageIsNumberedAndRepeatsTheTableHeader();
  void valuesOutsideTheSpeedLimitsAreMarkedAndListed_data();
  void valuesOutsideTheSpeedLimitsAreMarkedAndListed();
  void chineseReportRendersWithEmbeddedFonts();
  void longNoteRunsOntoFurtherPagesWhole();

 private:
  QTemporaryDir folder_;
};

void TestReportPdf::init() {
  // Qt Test calls init before every test function and data row, so a skip here keeps the body from
  // running and reports it as skipped, not failed.
  if (!HavePdfTools()) QSKIP("pdftotext, pdfinfo or pdffonts is missing (poppler-utils)");
}

void TestReportPdf::everyParameterRowAndChangeIsInThePdf_data() {
  QTest::addColumn<QString>("pn000");
  QTest::addColumn<int>("model");
  QTest::addColumn<int>("language");
  QTest::newRow("all ten sheets, English") << "0050" << 0 << 0;
  QTest::newRow("model 6, Chinese") << "0171" << 6 << 1;
}

void TestReportPdf::everyParameterRowAndChangeIsInThePdf() {
  QFETCH(QString, pn000);
  QFETCH(int, model);
  QFETCH(int, language);
  const CommissioningReport shown =
      MakeReport(pn000.toStdString(), static_cast<std::uint16_t>(model), language);
  const QString text = WrittenText(shown, folder_.filePath("rows.pdf"));
  QVERIFY(!text.isEmpty());
  int rows = 0;
  for (const ReportSheet& sheet : shown.sheets) {
    for (const ReportRow& row : sheet.rows) {
      // The report object is the expectation: its number, value and limits must come back on one
      // line, with the number first and the maximum last.
      QVERIFY2(HasRowLine(text, Qs(row.number), {Qs(row.value), Qs(row.min)}, Qs(row.max)),
               qPrintable(Qs(row.number + " " + row.value + " " + row.min + " " + row.max)));
      ++rows;
    }
  }
  // Guards against a report with few or no rows, for which the loop above would pass without
  // having checked much.
  QVERIFY(rows > 100);
  // A wrapped description loses no word.
  QVERIFY(text.simplified().contains(Qs(shown.sheets.front().rows.front().description)));
  for (const ReportChange& change : shown.changes) {
    // The PDF shows an unknown old value as a text in the report's language, so the expected word
    // comes from the report and not from the empty field.
    const QString before = change.before.empty() ? Qs(shown.texts.unknownValue) : Qs(change.before);
    // The time's date leads the line, its clock follows.
    const QString date = Qs(change.time).section(' ', 0, 0);
    QVERIFY2(HasRowLine(text, date, {Qs(change.time).section(' ', 1), Qs(change.number), before},
                        Qs(change.after)),
             qPrintable(LinesWith(text, Qs(change.number)).join("\n")));
  }
}

void TestReportPdf::everyPageIsNumberedAndRepeatsTheTableHeader() {
  ReportIdentity identity;
  identity.port = "COM3";
  identity.model = 0;
  const CommissioningReport report =
      MakeCommissioningReport(identity, DistinctValues("0050"), {}, 0, "");
  const QString path = folder_.filePath("pages.pdf");
  // pdftotext ends each page with a form feed, so splitting there gives one text a page; skipping
  // empty parts drops the piece after the last one.
  const QStringList pages = WrittenText(report, path).split('\f', Qt::SkipEmptyParts);
  const int count = PdfPageCount(path);
  QVERIFY(count > 3);
  // The page count comes from a separate reading of the PDF, and the loop below relies on both
  // being equal when it indexes `pages`.
  QCOMPARE(pages.size(), count);
  for (int i = 0; i < count; ++i) {
    const QString page = pages[i];
    // The total must be right on the first page already, so it has to be known before that page is
    // painted.
    QVERIFY2(page.contains(QString("Page %1 of %2").arg(i + 1).arg(count)), qPrintable(page));
    // Every page that carries rows begins its table with the column headers.
    if (page.contains(QRegularExpression("\\n\\s*Pn\\d\\d\\d\\s"))) {
      QVERIFY2(!LinesWith(page, "Description").isEmpty(), qPrintable(page));
    }
  }
}

void TestReportPdf::valuesOutsideTheSpeedLimitsAreMarkedAndListed_data() {
  QTest::addColumn<int>("language");
  QTest::addColumn<QString>("list");
  // Pn311 holds 0BB8, which is 3000 and above the maximum; Pn407 holds F448, which is -3000 and
  // below the minimum. The list names the limit that each one crosses.
  QTest::newRow("English")
      << 0
      << "\u2020 With Pn904 2000, these values lie outside the limits it sets: "
         "Pn311 3000 (Max 2000), Pn407 -3000 (Min -2000).";
  QTest::newRow("Chinese")
      << 1
      << "\u2020 Pn904 為 2000 時，下列數值超出其所設定的範圍：Pn311 3000（上限 "
         "2000）、Pn407 -3000（下限 -2000）。";
}

// Pn904 lowered to 2000 below two speeds: those rows carry the mark beside their value, the
// others do not, and the top of the report lists both with their limits.
void TestReportPdf::valuesOutsideTheSpeedLimitsAreMarkedAndListed() {
  QFETCH(int, language);
  QFETCH(QString, list);
  ValueStore store = DistinctValues("0071");
  // Lowers Pn904 from 3000 to 07D0, which is 2000; the next line brings the limits of the three
  // sheets to the same figure.
  store.StoreDriveText(904, "07D0");
  for (const int sheet : {3, 4, 7}) store.RuntimeLimits.ApplyMaxSpeed(sheet, 2000);
  // The pattern values would be too high for these parameters: Pn304 would hold 0x1850, which is
  // 6224. At 0064, or 100, they lie within the limits, and only the two set below remain outside.
  for (const std::uint16_t number : {304, 305, 306, 307, 308, 309, 310, 406, 708}) {
    store.StoreDriveText(number, "0064");
  }
  store.StoreDriveText(311, "0BB8");
  store.StoreDriveText(407, "F448");
  ReportIdentity identity;
  identity.port = "/dev/ttyUSB0";
  identity.model = 3;
  const CommissioningReport report = MakeCommissioningReport(identity, store, {}, language, "");
  const QString text = WrittenText(report, folder_.filePath("outside.pdf"));
  QVERIFY(!text.isEmpty());
  const QString mark = "\u2020";
  for (const ReportSheet& sheet : report.sheets) {
    for (const ReportRow& row : sheet.rows) {
      if (row.number != "Pn311" && row.number != "Pn407") continue;
      // The mark is looked for as a word of its own, so it has to be set apart from the value by a
      // blank in the extracted text.
      QVERIFY2(HasRowLine(text, Qs(row.number), {Qs(row.value), mark, Qs(row.min)}, Qs(row.max)),
               qPrintable(LinesWith(text, Qs(row.number)).join("\n")));
    }
  }
  // One parameter from each of the sheets 3, 4 and 7 stands for the values that must stay
  // unmarked.
  for (const QString within : {"Pn304", "Pn406", "Pn708"}) {
    for (const QString& line : LinesWith(text, within))
      QVERIFY2(!line.contains(mark), qPrintable(line));
  }
  // The list wraps where the page ends: compared without the blanks.
  const QString bare = QString(text).remove(QRegularExpression("\\s"));
  QVERIFY2(bare.contains(QString(list).remove(QRegularExpression("\\s"))),
           qPrintable(text.left(3000)));
}

void TestReportPdf::chineseReportRendersWithEmbeddedFonts() {
  const QString path = folder_.filePath("chinese.pdf");
  const QString text = WrittenText(MakeReport("0050", 1, 1, "已完成調機"), path);
  // The three texts come by different ways: the first two from the report's own Chinese texts, the
  // third from the note passed in.
  QVERIFY(text.contains("調機報告"));
  QVERIFY(text.contains("伺服功能選擇"));
  QVERIFY(text.contains("已完成調機"));
  const QStringList fonts = PdfFontRows(path);
  // Without this check an empty font list would let the loop below pass.
  QVERIFY(!fonts.isEmpty());
  for (const QString& font : fonts) {
    // name type encoding emb sub uni object ID: every font is embedded.
    QVERIFY2(
        font.contains(QRegularExpression("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")),
        qPrintable(font));
  }
}

void TestReportPdf::longNoteRunsOntoFurtherPagesWhole() {
  QStringList words;
  // Padding gives w0000 to w1499, all of one length. Without it a lost w1 would still be found
  // inside w10.
  for (int i = 0; i < 1500; ++i) words << QString("w%1").arg(i, 4, 10, QChar('0'));
  // And one word wider than the page.
  const QString note = words.join(' ') + "\n" + QString(300, 'Q');
  const QString path = folder_.filePath("note.pdf");
  const QString text = WrittenText(MakeReport("0050", 1, 0, note.toStdString()), path);
  const QString joined = text.simplified();
  for (const QString& word : words) QVERIFY2(joined.contains(word), qPrintable(word));
  // The long word comes back in pieces on several lines; removing all white space joins them, and
  // the full run of 300 must appear.
  QVERIFY(QString(text).remove(QRegularExpression("\\s")).contains(QString(300, 'Q')));
}

// Painting text with fonts needs a GUI application object, which this macro creates when the test
// is built with Qt GUI.
QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
