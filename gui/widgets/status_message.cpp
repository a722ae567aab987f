// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/status_message.h"

#include <QEvent>
#include <QStatusBar>

namespace qalt {

// Keeps the latest message as its renderer, the text last written and a deadline, so that a
// language change can write it again for the time left. ShowStatusMessage finds or creates the
// bar's one instance.
StatusMessages::StatusMessages(QStatusBar& bar) : QObject(&bar), bar_(bar) {
  setObjectName("StatusMessages");
}

StatusMessages& StatusMessages::Of(QStatusBar& bar) {
  auto* messages = bar.findChild<StatusMessages*>(QString(), Qt::FindDirectChildrenOnly);
  return messages ? *messages : *new StatusMessages(bar);
}

void StatusMessages::Show(WindowText message, int timeoutMs) {
  message_ = std::move(message);
  shown_ = message_.Text();
  until_ = timeoutMs > 0 ? QDeadlineTimer(timeoutMs) : QDeadlineTimer(QDeadlineTimer::Forever);
  bar_.showMessage(shown_, timeoutMs);
}

bool StatusMessages::event(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) WriteAgain();
  return QObject::event(event);
}

void StatusMessages::WriteAgain() {
  if (shown_.isEmpty() || bar_.currentMessage() != shown_) return;
  const qint64 rest = until_.remainingTime();  // -1 for a message without an end
  // An expired message must stop here: showMessage takes 0 as no time limit.
  if (rest == 0) return;
  shown_ = message_.Text();
  // With 3000 of 5000 ms left it shows for 3000 more. The deadline is not moved, so repeated
  // switches do not prolong the message.
  bar_.showMessage(shown_, rest < 0 ? 0 : int(rest));
}

void ShowStatusMessage(QStatusBar& bar, WindowText message, int timeoutMs) {
  StatusMessages::Of(bar).Show(std::move(message), timeoutMs);
}

}  // namespace qalt
