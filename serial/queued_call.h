// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

#include "core/thread_annotations.h"

namespace qalt {

// Runs `call` on the thread of `receiver`, from its event loop; every copy Qt makes of it is
// marked as handed over, so ThreadSanitizer sees the order Qt's queue gives.
template <typename Call>
void PostTo(QObject* receiver, Call call) {
  QMetaObject::invokeMethod(receiver, HandedOver(std::move(call)), Qt::QueuedConnection);
}

}  // namespace qalt
