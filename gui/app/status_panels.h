// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QStatusBar>
#include <QString>
#include <QTimer>

#include "gui/widgets/status_message.h"

namespace qalt {

// The main window's status bar: the port panel, the word on the last write-back, a note at the
// right end that clears itself after a few seconds, the count of changes that wait for a restart
// and the passing messages over them.
class StatusPanels final : public QObject {
  Q_OBJECT

 public:
  explicit StatusPanels(QStatusBar& bar);

  QString PortText() const { return port_->text(); }
  void SetPortText(const QString& text) { port_->setText(text); }
  // Red and bold while the drive is away, so it is seen from across the machine; a message over
  // the panel goes, so that the loss is seen and not a word about the drive that is gone.
  void ShowDriveAway(bool away);
  QString WriteStatus() const { return writeStatus_->text(); }
  void SetWriteStatus(const QString& text) { writeStatus_->setText(text); }
  QString Note() const { return note_->text(); }
  void ShowNote(const QString& text);
  // "3 changes take effect after a restart", clicked for their list; hidden when empty.
  QPushButton* RestartCount() const { return restartCount_; }
  void ShowRestartCount(const QString& text);
  // A passing message over the panels, in the window's language for as long as it shows.
  void Say(WindowText message, int timeoutMs = 0);

 private:
  QStatusBar& bar_;
  QLabel* port_;
  QLabel* writeStatus_;
  QLabel* note_;
  QPushButton* restartCount_;
  QTimer noteTimer_;
};

}  // namespace qalt
