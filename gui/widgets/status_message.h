// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class QStatusBar;

namespace qalt {

// A text of the window as it reads in the language of the moment: kept in place of the text
// where it may have to be written again after a switch of language.
class WindowText {
 public:
  // The same in every language: a port's name, a number, a text already written.
  WindowText(QString fixed)  // NOLINT(google-explicit-constructor)
      : render_([fixed = std::move(fixed)] { return fixed; }) {}
  // Written anew by `render` each time: it calls tr() itself and keeps its arguments by value.
  static WindowText Rendered(std::function<QString()> render) {
    WindowText text{QString()};
    text.render_ = std::move(render);
    return text;
  }

  QString Text() const { return render_(); }

 private:
  std::function<QString()> render_;
};

// The status bar's passing messages, kept as the texts that write them: a switch of language
// shows the message on screen in the new language for the rest of its time. One for each status
// bar, as its child, which Qt tells of the switch after the window it sits in.
class StatusMessages final : public QObject {
  Q_OBJECT

 public:
  // The bar's own, made at its first message.
  static StatusMessages& Of(QStatusBar& bar);

  // Shows `message` for `timeoutMs` milliseconds, or until the next one with 0.
  void Show(WindowText message, int timeoutMs = 0);

 protected:
  bool event(QEvent* event) override;

 private:
  explicit StatusMessages(QStatusBar& bar);
  // The message on screen, written again; one the bar has dropped or replaced stays gone.
  void WriteAgain();

  QStatusBar& bar_;
  WindowText message_{QString()};
  QString shown_;
  QDeadlineTimer until_;
};

// StatusMessages::Of(bar).Show(message, timeoutMs).
void ShowStatusMessage(QStatusBar& bar, WindowText message, int timeoutMs = 0);

}  // namespace qalt
