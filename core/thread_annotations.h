// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

// ThreadSanitizer sees the orderings made by our own code and by the C library's threads and
// locks, but not those made inside a library built without it, as Qt is: that a functor posted
// to another thread's event loop runs after it was posted, and that what a QThread ran is done
// when its wait() returns. Unseen, every such handover is reported as a race. One side says
// QALT_HAPPENS_BEFORE(tag) when all it hands over is written, the other QALT_HAPPENS_AFTER(tag)
// before it reads any of it, with the same address as the tag. Outside ThreadSanitizer builds
// both are nothing.

#if defined(__SANITIZE_THREAD__)
#define QALT_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QALT_THREAD_SANITIZER 1
#endif
#endif

#ifdef QALT_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#define QALT_HAPPENS_BEFORE(tag) __tsan_release(const_cast<void*>(static_cast<const void*>(tag)))
#define QALT_HAPPENS_AFTER(tag) __tsan_acquire(const_cast<void*>(static_cast<const void*>(tag)))
#else
#define QALT_HAPPENS_BEFORE(tag) static_cast<void>(tag)
#define QALT_HAPPENS_AFTER(tag) static_cast<void>(tag)
#endif

namespace qalt {

// A functor to be posted to another thread, which says so to ThreadSanitizer. The poster moves
// it into the queue's own storage, and the queue may free it on either thread once it ran. Each
// move ends by marking the new copy, after everything in it is written (a mark made before the
// post would not do: the queue writes its copy after it); a call takes that mark before it reads
// anything and leaves one when done; the destructor takes the last mark before anything is freed.
template <typename Call>
class HandedOver {
 public:
  explicit HandedOver(Call call) : call_(std::move(call)) { QALT_HAPPENS_BEFORE(this); }
  HandedOver(HandedOver&& other) : call_(std::move(other.call_)) { QALT_HAPPENS_BEFORE(this); }
  HandedOver(const HandedOver&) = delete;
  HandedOver& operator=(const HandedOver&) = delete;
  HandedOver& operator=(HandedOver&&) = delete;
  ~HandedOver() { QALT_HAPPENS_AFTER(this); }

  void operator()() {
    QALT_HAPPENS_AFTER(this);
    call_();
    QALT_HAPPENS_BEFORE(this);
  }

 private:
  Call call_;
};

}  // namespace qalt
