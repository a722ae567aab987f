// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/report_painter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include "printing/report_layout.h"

namespace qalt {
namespace {

// Lays a report out into pages and paints them, either onto a paged device or as a picture of one
// page. Both ways measure fonts and layout against the very device they then paint on, and both
// end in the same two helpers, one for a page's frames and lines and one for its foot. The PDF and
// the picture share this page layout, so the picture breaks pages over the same printable area.
const QPageLayout kA4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                      QPageLayout::Millimeter);

void PaintPage(QPainter& painter, const ReportPage& page, const ReportFonts& fonts) {
  const QPen framePen(Qt::darkGray, 0);
  for (const ReportPage::Frame& frame : page.frames) {
    // Shading goes down before the outline, and all frames before the text, because later painting
    // covers earlier.
    if (frame.shaded) painter.fillRect(frame.rect, QColor(0xe8, 0xe8, 0xe8));
    painter.setPen(framePen);
    painter.drawRect(frame.rect);
  }
  painter.setPen(Qt::black);
  for (const ReportPage::Line& line : page.lines) {
    painter.setFont(FontOf(fonts, line.font));
    painter.drawText(line.baseline, line.text);
  }
}

void PaintFoot(QPainter& painter, const CommissioningReport& report, const QSizeF& size,
               const ReportFonts& fonts, int page, int pageCount) {
  painter.setFont(fonts.body);
  painter.setPen(Qt::black);
  const double height = QFontMetricsF(fonts.body, painter.device()).height();
  const QRectF foot(0, size.height() - height, size.width(), height);
  // Each arg() call fills the lowest place marker left, so the page number has to come before the
  // count: "%1/%2" with 2 and 5 gives "2/5".
  const QString number = QString::fromStdString(report.texts.page).arg(page).arg(pageCount);
  painter.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, number);
  painter.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(report.texts.title + " — " + report.identity.date));
}

}  // namespace

int PaintReport(const CommissioningReport& report, QPagedPaintDevice& device) {
  const ReportFonts fonts = MakeReportFonts(device);
  const QSizeF size(device.width(), device.height());
  // The whole report is laid out before painting starts, since the foot of the first page already
  // states the page count.
  const std::vector<ReportPage> pages = LayOutReport(report, size, fonts, device);
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  const int count = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    // A painter begins on the first page by itself, so three pages take two calls.
    if (i > 0) device.newPage();
    PaintPage(painter, pages[std::size_t(i)], fonts);
    PaintFoot(painter, report, size, fonts, i + 1, count);
  }
  painter.end();
  return count;
}

QByteArray ReportPdf(const CommissioningReport& report) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    // The inner block ends the writer's life before the bytes are returned.
    QPdfWriter writer(&buffer);
    writer.setTitle(QString::fromStdString(report.texts.title));
    writer.setCreator("QALT/B Setup");
    writer.setResolution(300);
    writer.setPageLayout(kA4);
    PaintReport(report, writer);
  }
  return pdf;
}

QImage ReportPageImage(const CommissioningReport& report, int page, int dotsPerInch) {
  QImage image(kA4.fullRectPixels(dotsPerInch).size(), QImage::Format_RGB32);
  // An inch is 0.0254 m, so 300 dots per inch become 11811 per metre. This is set before the fonts
  // are made, because font metrics follow the image's resolution.
  const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  const QRect printable = kA4.paintRectPixels(dotsPerInch);
  const ReportFonts fonts = MakeReportFonts(image);
  const std::vector<ReportPage> pages = LayOutReport(report, printable.size(), fonts, image);
  if (page < 1 || page > static_cast<int>(pages.size())) return {};
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Layout coordinates start at the printable area's corner, not the sheet's, so the origin moves
  // in by the margins.
  painter.translate(printable.topLeft());
  PaintPage(painter, pages[std::size_t(page - 1)], fonts);
  PaintFoot(painter, report, printable.size(), fonts, page, static_cast<int>(pages.size()));
  return image;
}

}  // namespace qalt
