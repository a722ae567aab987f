// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/board_view.h"

#include <algorithm>

#include "cli/run_summary.h"
#include "cli/terminal.h"
#include "cli/text_table.h"

namespace qalt::cli {
namespace {

// Shows the progress of a run in one of two ways, fixed at construction. Live, Draw makes one line
// of each PortStatus and rewrites the block in place, and Finish prints the collected output below
// it. Otherwise Update hands each line to Print as it comes. The cursor goes up by drawn_ lines
// before a redraw, so other text for that terminal has to go through Say while the board is up.
constexpr int kBarWidth = 20;
constexpr const char* kCursorUp = "\x1b[";  // followed by a count and 'A'
constexpr const char* kClearLine = "\r\x1b[2K";

// `position` must be from 0 to 100, or one of the string lengths would be negative. The division
// rounds down: 47 gives 47 * 20 / 100 = 9 marks and 11 dots. The percentage is padded to four
// characters, so that "5%" and "100%" end in the same column.
std::string Bar(int position) {
  const int filled = position * kBarWidth / 100;
  std::string bar = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
  const std::string percent = std::to_string(position) + "%";
  return bar + std::string(4 - percent.size(), ' ') + percent;
}

std::string State(const PortStatus& port) {
  if (port.done) return port.result + ", " + SecondsText(port.seconds);
  // A negative position means that there is no progress to measure, so no bar is drawn; Bar relies
  // on this check.
  if (port.position < 0) return port.caption.empty() ? "connecting" : port.caption;
  return port.caption + " " + Bar(port.position);
}

// Cut to fit in `columns` so that no line wraps and the redraw stays in place.
std::string Fit(const std::string& line, std::size_t columns) {
  std::string fitted = line;
  while (!fitted.empty() && DisplayWidth(fitted) > columns) {
    // Drop the whole last character, continuation bytes of UTF-8 first.
    while (!fitted.empty() && (static_cast<unsigned char>(fitted.back()) & 0xC0) == 0x80) {
      fitted.pop_back();
    }
    // Now the last byte is an ASCII character or the lead byte of a longer one. For "é" (C3 A9)
    // the loop took A9 and this takes C3.
    if (!fitted.empty()) fitted.pop_back();
  }
  return fitted;
}

}  // namespace

BoardView::BoardView(std::ostream& out, std::ostream& err, bool live, bool outputInSummary)
    : out_(out), err_(err), live_(live), outputInSummary_(outputInSummary) {
  if (live_) columns_ = StandardErrorColumns();
}

void BoardView::Update(const std::vector<PortLine>& lines, const std::vector<PortStatus>& ports) {
  if (live_) {
    Draw(ports);
    return;
  }
  // PortLine::port is an index into `ports`, so both vectors must come from the same run.
  for (const PortLine& line : lines) Print(ports[line.port].port, line.stream, line.text);
}

void BoardView::Say(const std::string& line, const std::vector<PortStatus>& ports) {
  if (!live_) {
    err_ << line << std::endl;
    return;
  }
  // The message overwrites the board's top line and the board is drawn anew below it. Clearing
  // shown_ makes Draw write even if no status changed, and drawn_ is 0 because the cursor already
  // stands where the new board begins.
  if (drawn_ > 0) err_ << kCursorUp << drawn_ << 'A';
  err_ << kClearLine << line << '\n';
  drawn_ = 0;
  shown_.clear();
  Draw(ports);
}

void BoardView::Finish(const std::vector<PortStatus>& ports) {
  if (!live_) return;
  // The board is brought to its final state first, since the output printed next pushes it out of
  // reach of a redraw.
  Draw(ports);
  for (const PortStatus& port : ports) {
    for (const std::string& text : port.output) Print(port.port, OutputStream::kOut, text);
    for (const std::string& text : port.messages) Print(port.port, OutputStream::kErr, text);
  }
}

void BoardView::Draw(const std::vector<PortStatus>& ports) {
  std::size_t portWidth = 0;
  for (const PortStatus& port : ports) portWidth = std::max(portWidth, DisplayWidth(port.port));
  std::vector<std::string> lines;
  for (const PortStatus& port : ports) {
    const std::string model = port.model.empty() ? "    " : port.model;
    const std::string line = port.port + std::string(portWidth - DisplayWidth(port.port), ' ') +
                             "  " + model + "  " + State(port);
    // One column stays free, so that a full line does not reach the right edge and wrap; a wrapped
    // line would make the count in drawn_ too small.
    lines.push_back(Fit(line, static_cast<std::size_t>(std::max(columns_ - 1, 1))));
  }
  if (lines == shown_) return;
  if (drawn_ > 0) err_ << kCursorUp << drawn_ << 'A';
  for (const std::string& line : lines) err_ << kClearLine << line << '\n';
  err_ << std::flush;
  drawn_ = lines.size();
  shown_ = std::move(lines);
}

void BoardView::Print(const std::string& port, OutputStream stream, const std::string& text) {
  if (stream == OutputStream::kOut) {
    // Standard output is dropped here when the summary carries it; messages for standard error are
    // printed in either case.
    if (!outputInSummary_) out_ << port << ": " << text << '\n' << std::flush;
  } else {
    err_ << port << ": " << text << std::endl;
  }
}

}  // namespace qalt::cli
