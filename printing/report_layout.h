// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <vector>

#include "report/commissioning_report.h"

class QPaintDevice;

namespace qalt {

// The fonts of a report, sized for the device it is laid out for.
struct ReportFonts {
  QFont title;
  QFont heading;
  QFont body;
  QFont bold;
};

enum class ReportFont { Title, Heading, Body, Bold };

const QFont& FontOf(const ReportFonts& fonts, ReportFont font);

// What a page of a report shows: cell frames (shaded for a table's header) and lines of text,
// in device pixels from the top left of the printable area.
struct ReportPage {
  struct Frame {
    QRectF rect;
    bool shaded = false;
  };
  struct Line {
    QPointF baseline;
    QString text;
    ReportFont font = ReportFont::Body;
  };
  std::vector<Frame> frames;
  std::vector<Line> lines;
};

ReportFonts MakeReportFonts(const QPaintDevice& device);

// Lays a report out on pages of `pageSize` (device pixels): the drive's identity, a table per
// sheet whose caption and column headers are repeated on every page it runs onto, long texts
// wrapped within their column, the changes and the note. The foot of each page is left free for
// its number.
std::vector<ReportPage> LayOutReport(const CommissioningReport& report, const QSizeF& pageSize,
                                     const ReportFonts& fonts, const QPaintDevice& device);

}  // namespace qalt
