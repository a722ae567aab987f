// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/error_report.h"

#include <exception>

#include "gui/widgets/core_text.h"

namespace qalt {

// Runs a handler, or the delivery of an event, and turns an exception that escapes it into an
// error box.
void RunReportingErrors(UserDialogs& dialogs, QWidget* parent,
                        const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    dialogs.ShowError(parent, CoreText(error));
  } catch (...) {
    dialogs.ShowError(parent, QCoreApplication::translate("CoreText", "Unknown error"));
  }
}

ReportingApplication::ReportingApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ReportingApplication::notify(QObject* receiver, QEvent* event) {
  // Without dialogs there is nowhere to show an error, so an exception passes through.
  if (!dialogs_) return QApplication::notify(receiver, event);
  bool handled = false;
  RunReportingErrors(*dialogs_, activeWindow(),
                     [&] { handled = QApplication::notify(receiver, event); });
  // Still false when delivery threw, since the assignment was never reached.
  return handled;
}

}  // namespace qalt
