// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace qalt {

// SIGTERM, SIGINT and SIGHUP taken as a request to end the program the way Exit does, for as
// long as an object of this class lives: Received is emitted on the thread that made it, from its
// event loop. A second signal of the same kind ends the program at once, as it does by default.
// One at a time. Elsewhere than on POSIX systems it does nothing.
class TerminationSignals final : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 signals:
  void Received();

 private:
  void TakeWakeUps();

  // The two ends of the pipe the handler writes a byte into; -1 when there is none.
  int readEnd_ = -1;
  int writeEnd_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace qalt
