// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>
#include <vector>

#include "gui/monitor/trace_spans.h"

// Checks, row by row, which pixel spans CoverPolyline yields for a polyline. The metatype
// declarations let both vector types pass through QTest's data table, from the _data slot to
// QFETCH. When a row fails, QCOMPARE prints the spans through the toString specialization, which
// has to be declared before that comparison instantiates it.
Q_DECLARE_METATYPE(std::vector<QPointF>)
Q_DECLARE_METATYPE(std::vector<qalt::PixelSpan>)

namespace qalt {

namespace {

// Returns a new[] copy because QTest frees toString results with delete[].
char* Describe(const std::vector<PixelSpan>& spans) {
  QString text;
  for (const PixelSpan& span : spans) {
    text +=
        QString("[%1-%2 x %3-%4]").arg(span.left).arg(span.right).arg(span.top).arg(span.bottom);
  }
  return qstrdup(qPrintable(text));
}

}  // namespace

}  // namespace qalt

namespace QTest {
template <>
inline char* toString(const std::vector<qalt::PixelSpan>& spans) {
  return qalt::Describe(spans);
}
}  // namespace QTest

namespace qalt {

// The pixels of a trace drawn one pixel wide, as runs of columns: what the plot fills.
class TestTraceSpans : public QObject {
  Q_OBJECT

 private slots:
  void coversTheLinesPixels_data();
  void coversTheLinesPixels();
};

void TestTraceSpans::coversTheLinesPixels_data() {
  QTest::addColumn<std::vector<QPointF>>("points");
  QTest::addColumn<std::vector<PixelSpan>>("spans");
  using Points = std::vector<QPointF>;
  using Spans = std::vector<PixelSpan>;
  // Coordinates are cut down to whole pixels, not rounded: 20.7 falls in row 20.
  QTest::newRow("a single sample") << Points{{10.4, 20.7}} << Spans{{10, 10, 20, 20}};
  QTest::newRow("a flat stretch is one run")
      << Points{{10, 20}, {15.5, 20.2}, {30, 20}} << Spans{{10, 30, 20, 20}};
  QTest::newRow("a jump within one column")
      << Points{{10, 20}, {10.5, 40}, {11, 40}} << Spans{{10, 10, 20, 40}, {11, 11, 40, 40}};
  // Each column holds the rows of its own stretch: steep lines stay unbroken.
  QTest::newRow("a steep stretch over two columns")
      << Points{{10, 0}, {12, 20}} << Spans{{10, 10, 0, 10}, {11, 11, 10, 20}, {12, 12, 20, 20}};
  // Top stays the smaller row when the line falls: at x = 11 it is at 10, so column 10 spans
  // 10-20.
  QTest::newRow("falling as rising")
      << Points{{10, 20}, {12, 0}} << Spans{{10, 10, 10, 20}, {11, 11, 0, 10}, {12, 12, 0, 0}};
  // The limits -1 and 101 passed by the test are themselves covered.
  QTest::newRow("columns outside are left out")
      << Points{{-5000, 7}, {5000, 7}} << Spans{{-1, 101, 7, 7}};
  // Rows are held to a million either way, as 1e12 would not fit a 32-bit int.
  QTest::newRow("rows far outside stay in range")
      << Points{{50, 1e12}, {50, -1e12}} << Spans{{50, 50, -1000000, 1000000}};
}

void TestTraceSpans::coversTheLinesPixels() {
  QFETCH(std::vector<QPointF>, points);
  QFETCH(std::vector<PixelSpan>, spans);
  std::vector<PixelSpan> covered;
  CoverPolyline(points, -1, 101, covered);
  QCOMPARE(covered, spans);
}

}  // namespace qalt

QTEST_MAIN(qalt::TestTraceSpans)
#include "tst_trace_spans.moc"
