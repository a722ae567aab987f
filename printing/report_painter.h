// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

#include "report/commissioning_report.h"

class QPagedPaintDevice;

namespace qalt {

// Paints a report on a device that has pages (a PDF writer, a printer), each page with its
// number at the foot. Returns the number of pages, 0 when the device could not be painted on.
int PaintReport(const CommissioningReport& report, QPagedPaintDevice& device);

// The report as a PDF document on A4 pages, its fonts embedded.
QByteArray ReportPdf(const CommissioningReport& report);

// Page `page` (from 1) of the report as the PDF lays it out, drawn at `dotsPerInch` on white:
// a picture of it. A null image for a page the report does not have.
QImage ReportPageImage(const CommissioningReport& report, int page, int dotsPerInch);

}  // namespace qalt
