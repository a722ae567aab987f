// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "gui/widgets/user_dialogs.h"

namespace qalt {

// The one place where an exception that escapes a handler is caught: it is shown in the error
// box with its message, the steps already done stay done, and the program goes on.
void RunReportingErrors(UserDialogs& dialogs, QWidget* parent,
                        const std::function<void()>& handler);

// Wraps a handler for connecting to a signal, so that whatever it throws reaches the error box.
// The signal's arguments are passed on when the handler takes them.
template <typename Handler>
auto Guarded(UserDialogs& dialogs, QWidget* parent, Handler handler) {
  return [&dialogs, parent, handler = std::move(handler)](auto&&... args) {
    RunReportingErrors(dialogs, parent, [&] {
      if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>) {
        handler(std::forward<decltype(args)>(args)...);
      } else {
        handler();
      }
    });
  };
}

// Wraps the `done` of a drive session's job, so that whatever the job or the handler threw
// reaches the error box.
template <typename Handler>
auto Reported(UserDialogs& dialogs, QWidget* parent, Handler handler) {
  return [&dialogs, parent, handler = std::move(handler)](std::exception_ptr error) {
    RunReportingErrors(dialogs, parent, [&] { handler(error); });
  };
}

// The application object: event handlers that are not connected through Guarded (key presses,
// paint, timers) report their exceptions the same way.
class ReportingApplication final : public QApplication {
  Q_OBJECT

 public:
  ReportingApplication(int& argc, char** argv);

  void SetDialogs(UserDialogs* dialogs) { dialogs_ = dialogs; }
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  UserDialogs* dialogs_ = nullptr;
};

}  // namespace qalt
