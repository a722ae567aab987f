// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/report_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <numeric>

namespace qalt {
namespace {

// The sheets' and the changes' columns, as shares of the page's width.
const std::vector<double> kSheetColumns = {0.09, 0.43, 0.14, 0.12, 0.11, 0.11};
// The shares of each list add up to 1, so a table spans the whole page width; RowHeight and
// PlaceRow index the resulting widths by cell, so a list needs a share for every cell of a row.
const std::vector<double> kChangeColumns = {0.25, 0.09, 0.36, 0.15, 0.15};

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Holds a cursor, `y_`, that runs down the last page in `pages_`; whatever is placed goes to that
// page at the cursor and moves it on. The fonts and the device are kept by reference and must
// outlive the layout.
class Layout {
 public:
  Layout(const QSizeF& pageSize, const ReportFonts& fonts, const QPaintDevice& device)
      : size_(pageSize), fonts_(fonts), device_(device) {
    padding_ = QFontMetricsF(fonts_.body, &device_).height() * 0.25;
    // The page number sits below this line.
    bottom_ = size_.height() - 2 * QFontMetricsF(fonts_.body, &device_).height();
    // There is a page from the start, because the placing methods write to `pages_.back()` without
    // checking.
    pages_.emplace_back();
  }

  // Callable only on an rvalue, since it moves the pages out and leaves nothing to go on placing
  // into.
  std::vector<ReportPage> Pages() && { return std::move(pages_); }

  // Starts a new page unless a heading and the first line under it fit on this one.
  void KeepHeadingWithNext() {
    // A one-line heading placed with a `gapAfter` of 0.2 takes 1.2 heading heights; the rest of
    // the sum is room for two body lines.
    const double needed = QFontMetricsF(fonts_.heading, &device_).height() * 1.2 +
                          2 * QFontMetricsF(fonts_.body, &device_).height();
    if (y_ + needed > bottom_) NewPage();
  }

  void Paragraph(const QString& text, ReportFont font, double gapAfter = 0.5) {
    // An empty text splits into one empty paragraph, which Wrap turns into one blank line, so it
    // still moves the cursor down.
    for (const QString& paragraph : text.split('\n')) {
      for (const QString& line : Wrap(paragraph, font, size_.width())) {
        const QFontMetricsF metrics(Font(font), &device_);
        // Tested line by line, so a long paragraph runs on to the next page instead of moving
        // there whole.
        if (y_ + metrics.height() > bottom_) NewPage();
        pages_.back().lines.push_back({{0, y_ + metrics.ascent()}, line, font});
        y_ += metrics.height();
      }
    }
    // The gap is added without a look at `bottom_`. If it carries the cursor past that line, the
    // next text or table placed starts a new page.
    y_ += QFontMetricsF(Font(font), &device_).height() * gapAfter;
  }

  // A table whose caption and header row start every page it runs onto; a row is never split.
  void Table(const QString& caption, const QString& continued, const QStringList& headers,
             const std::vector<double>& shares, const std::vector<QStringList>& rows) {
    const std::vector<double> widths = Widths(shares);
    // Must equal what Caption adds to `y_`, or the test below would reserve the wrong space.
    const double captionHeight = QFontMetricsF(fonts_.heading, &device_).height() * 1.4;
    const double headerHeight = RowHeight(headers, widths, ReportFont::Bold);
    const double firstRow = rows.empty() ? 0 : RowHeight(rows.front(), widths, ReportFont::Body);
    // Caption, headers and first row are measured together, so that a caption is not left at the
    // foot of a page with no row under it.
    if (y_ + captionHeight + headerHeight + firstRow > bottom_) NewPage();
    Caption(caption);
    PlaceRow(headers, widths, ReportFont::Bold, true);
    for (const QStringList& row : rows) {
      // PlaceRow does not test for the page's end itself, so the row is measured here before it is
      // placed.
      if (y_ + RowHeight(row, widths, ReportFont::Body) > bottom_) {
        NewPage();
        Caption(caption + " " + continued);
        PlaceRow(headers, widths, ReportFont::Bold, true);
      }
      PlaceRow(row, widths, ReportFont::Body, false);
    }
    y_ += captionHeight * 0.5;
  }

 private:
  const QFont& Font(ReportFont font) const { return FontOf(fonts_, font); }

  void NewPage() {
    pages_.emplace_back();
    y_ = 0;
  }

  void Caption(const QString& caption) {
    const QFontMetricsF metrics(fonts_.heading, &device_);
    pages_.back().lines.push_back(
        {{0, y_ + metrics.height() * 0.4 + metrics.ascent()}, caption, ReportFont::Heading});
    y_ += metrics.height() * 1.4;
  }

  std::vector<double> Widths(const std::vector<double>& shares) const {
    std::vector<double> widths;
    for (const double share : shares) widths.push_back(share * size_.width());
    return widths;
  }

  // The lines a text takes within `width`: at spaces where it can, anywhere in a word longer
  // than the width; Chinese breaks between characters.
  QStringList Wrap(const QString& text, ReportFont font, double width) const {
    // An empty cell or paragraph counts as one blank line, not as none.
    if (text.isEmpty()) return {QString()};
    QTextLayout layout(text, Font(font), &device_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width has to be set before the line's start and length are read, because it decides
      // how much text the line takes; the next createLine goes on from there.
      line.setLineWidth(width);
      // A line broken at a space keeps that space in its range; trimming removes it, along with
      // any indentation of the text.
      lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
  }

  double RowHeight(const QStringList& cells, const std::vector<double>& widths,
                   ReportFont font) const {
    int lines = 1;
    for (qsizetype col = 0; col < cells.size(); ++col) {
      const double inner = widths[std::size_t(col)] - 2 * padding_;
      lines = std::max(lines, static_cast<int>(Wrap(cells[col], font, inner).size()));
    }
    return lines * QFontMetricsF(Font(font), &device_).height() + 2 * padding_;
  }

  // Takes its height from RowHeight and wraps each cell to the same inner width as there; if the
  // two differed, text could run out of its frame.
  void PlaceRow(const QStringList& cells, const std::vector<double>& widths, ReportFont font,
                bool shaded) {
    const double height = RowHeight(cells, widths, font);
    const QFontMetricsF metrics(Font(font), &device_);
    double x = 0;
    for (qsizetype col = 0; col < cells.size(); ++col) {
      const double width = widths[std::size_t(col)];
      // Every frame gets the height of the whole row, so that the borders line up however few
      // lines a cell has.
      pages_.back().frames.push_back({QRectF(x, y_, width, height), shaded});
      double baseline = y_ + padding_ + metrics.ascent();
      for (const QString& line : Wrap(cells[col], font, width - 2 * padding_)) {
        pages_.back().lines.push_back({{x + padding_, baseline}, line, font});
        baseline += metrics.height();
      }
      x += width;
    }
    y_ += height;
  }

  QSizeF size_;
  const ReportFonts& fonts_;
  const QPaintDevice& device_;
  double padding_ = 0;
  double bottom_ = 0;
  double y_ = 0;
  std::vector<ReportPage> pages_;
};

QStringList ToStringList(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list.push_back(Text(text));
  return list;
}

// An unknown value returns at once and carries no marks. Others can carry both, the asterisk
// first: an unconfirmed 3000 outside the speed limits shows as "3000 *", a space and the mark.
QString ShownValue(const ReportRow& row, const ReportTexts& texts) {
  QString shown = Text(row.value);
  switch (row.source) {
    case ReportValueSource::Unknown:
      return Text(texts.unknownValue);
    case ReportValueSource::Unconfirmed:
      shown += " *";
      break;
    case ReportValueSource::Drive:
      break;
  }
  if (row.outsideSpeedLimits) shown += QString(" ") + Text(kOutsideSpeedLimitsMark);
  return shown;
}

void PlaceIdentity(const CommissioningReport& report, Layout& layout) {
  const ReportTexts& texts = report.texts;
  const ReportIdentity& identity = report.identity;
  layout.Paragraph(Text(texts.title), ReportFont::Title);
  // With no gap after them, the fields stand as one block of lines; the empty paragraph further
  // down sets it off from the notices.
  const auto field = [&](const std::string& label, const std::string& value) {
    layout.Paragraph(Text(label) + ": " + Text(value), ReportFont::Body, 0);
  };
  if (identity.origin == ReportOrigin::Drive) {
    field(texts.port, identity.port);
  } else {
    field(texts.file, identity.file);
  }
  field(texts.model, identity.modelText);
  if (!identity.versionText.empty()) field(texts.version, identity.versionText);
  field(texts.date, identity.date);
  layout.Paragraph({}, ReportFont::Body, 0);
  if (identity.origin == ReportOrigin::File)
    layout.Paragraph(Text(texts.fileOrigin), ReportFont::Bold);
  if (report.HasUnconfirmedValues())
    layout.Paragraph(Text(texts.unconfirmedNote), ReportFont::Bold);
  if (!report.outsideSpeedLimits.empty())
    layout.Paragraph(Text(report.outsideSpeedLimits), ReportFont::Bold);
}

}  // namespace

// The reference points into `fonts`, so it is valid only as long as that object is.
const QFont& FontOf(const ReportFonts& fonts, ReportFont font) {
  switch (font) {
    case ReportFont::Title:
      return fonts.title;
    case ReportFont::Heading:
      return fonts.heading;
    case ReportFont::Bold:
      return fonts.bold;
    case ReportFont::Body:
      break;
  }
  return fonts.body;
}

ReportFonts MakeReportFonts(const QPaintDevice& device) {
  QFont base;
  // Latin letters and digits from a Latin font: the CJK fonts draw digits within words with
  // glyphs that a PDF reader cannot turn back into text. Chinese from Noto CJK, else WenQuanYi.
  base.setFamilies({"DejaVu Sans", "Noto Sans CJK TC", "WenQuanYi Micro Hei"});
  // No ligatures: "file" stays four letters for whoever searches or copies the text.
  base.setStyleStrategy(QFont::PreferNoShaping);
  // Binds the font to the device before the copies are made, so that the point sizes set below are
  // resolved at the device's resolution.
  base = QFont(base, &device);
  ReportFonts fonts{base, base, base, base};
  fonts.title.setPointSizeF(16);
  fonts.title.setBold(true);
  fonts.heading.setPointSizeF(11);
  fonts.heading.setBold(true);
  fonts.body.setPointSizeF(8);
  fonts.bold.setPointSizeF(8);
  fonts.bold.setBold(true);
  return fonts;
}

std::vector<ReportPage> LayOutReport(const CommissioningReport& report, const QSizeF& pageSize,
                                     const ReportFonts& fonts, const QPaintDevice& device) {
  const ReportTexts& texts = report.texts;
  Layout layout(pageSize, fonts, device);
  PlaceIdentity(report, layout);
  for (const ReportSheet& sheet : report.sheets) {
    std::vector<QStringList> rows;
    for (const ReportRow& row : sheet.rows) {
      // The cells must stay in the order of `texts.sheetHeaders` and `kSheetColumns`, which are
      // matched to them by position alone.
      rows.push_back({Text(row.number), Text(row.description), ShownValue(row, texts),
                      Text(row.unit), Text(row.min), Text(row.max)});
    }
    layout.Table(Text(sheet.caption), Text(texts.continued), ToStringList(texts.sheetHeaders),
                 kSheetColumns, rows);
  }
  // Without changes there is no table, only a heading and a sentence, and Paragraph does not keep
  // those two together by itself.
  if (report.changes.empty()) {
    layout.KeepHeadingWithNext();
    layout.Paragraph(Text(texts.changesTitle), ReportFont::Heading, 0.2);
    layout.Paragraph(Text(texts.noChanges), ReportFont::Body);
  } else {
    std::vector<QStringList> rows;
    for (const ReportChange& change : report.changes) {
      // An empty earlier value is shown with the text for an unknown one, so the cell does not
      // look like a blank value.
      rows.push_back({Text(change.time), Text(change.number), Text(change.description),
                      change.before.empty() ? Text(texts.unknownValue) : Text(change.before),
                      Text(change.after)});
    }
    layout.Table(Text(texts.changesTitle), Text(texts.continued), ToStringList(texts.changeHeaders),
                 kChangeColumns, rows);
  }
  layout.KeepHeadingWithNext();
  layout.Paragraph(Text(texts.noteTitle), ReportFont::Heading, 0.2);
  layout.Paragraph(Text(report.note), ReportFont::Body);
  return std::move(layout).Pages();
}

}  // namespace qalt
