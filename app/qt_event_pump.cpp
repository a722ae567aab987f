/*
 * Builds a pump that runs a local event loop until a precise single-shot timer quits it.
 */
#include "app/qt_event_pump.h"

#include <QEventLoop>
#include <QTimer>

namespace qalt {

Delay::EventPump QtEventPump() {
  return [](std::chrono::milliseconds upTo) {
    QEventLoop loop;
    QTimer::singleShot(upTo, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
  };
}

}  // namespace qalt
