// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/app/status_panels.h"

#include <utility>

#include "gui/widgets/palette_colours.h"

namespace qalt {
namespace {

constexpr int kStatusPanelWidth = 125;
constexpr int kNoteMs = 5000;

}  // namespace

StatusPanels::StatusPanels(QStatusBar& bar)
    : bar_(bar),
      // The port panel's word, as the drive's manual names the state: the same in every language.
      port_(new QLabel(QStringLiteral("PortOpen"))),
      writeStatus_(new QLabel),
      note_(new QLabel),
      restartCount_(new QPushButton) {
  bar_.setObjectName("StatusBar1");
  bar_.setSizeGripEnabled(false);
  port_->setObjectName("StatusPanel0");
  // 125 pixels, wider only when a port's name needs it (PortOpen=/dev/ttyUSB0).
  port_->setMinimumWidth(kStatusPanelWidth);
  bar_.addWidget(port_);
  writeStatus_->setObjectName("WriteStatus");
  bar_.addWidget(writeStatus_, 1);
  // A note that passes ("Reconnected") sits apart from the port and the write status, which
  // stay readable beside it.
  note_->setObjectName("Note");
  bar_.addPermanentWidget(note_);
  noteTimer_.setSingleShot(true);
  noteTimer_.setInterval(kNoteMs);
  connect(&noteTimer_, &QTimer::timeout, note_, &QLabel::clear);
  restartCount_->setObjectName("RestartCount");
  restartCount_->setFlat(true);
  restartCount_->setCursor(Qt::PointingHandCursor);
  restartCount_->hide();
  bar_.addPermanentWidget(restartCount_);
}

void StatusPanels::ShowDriveAway(bool away) {
  QPalette colours = port_->palette();
  const QPalette window = bar_.window()->palette();
  colours.setColor(QPalette::WindowText, away ? WarningTextColour(window.color(QPalette::Window))
                                              : window.color(QPalette::WindowText));
  port_->setPalette(colours);
  QFont font = port_->font();
  font.setBold(away);
  port_->setFont(font);
  if (away) bar_.clearMessage();
}

void StatusPanels::ShowNote(const QString& text) {
  note_->setText(text);
  noteTimer_.start();
}

void StatusPanels::ShowRestartCount(const QString& text) {
  restartCount_->setText(text);
  restartCount_->setVisible(!text.isEmpty());
}

void StatusPanels::Say(WindowText message, int timeoutMs) {
  ShowStatusMessage(bar_, std::move(message), timeoutMs);
}

}  // namespace qalt
