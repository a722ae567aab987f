// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/drive_session.h"

#include <memory>
#include <utility>

#include "core/thread_annotations.h"
#include "serial/link_failure.h"
#include "serial/queued_call.h"
#include "values/exchange_results.h"

namespace qalt {
DriveSession::DriveSession(AppContext& context, Execution execution, QObject* parent)
    : QObject(parent),
      context_(context),
      execution_(execution),
      session_{context.Link,          context.clock,
               context.Connector,     context.MSComm1,
               context.ExchangeFlags, context.delay,
               context.History,       [this](int position) { ReportProgress(position); }} {
  context_.Link.SetStopFlag(&stop_);
  context_.Connector.SetStopFlag(&stop_);
  context_.MSComm1.SetStopFlag(&stop_);
  if (execution_ == Execution::OwnThread) {
    thread_.setObjectName("DriveSession");
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
  }
}

DriveSession::~DriveSession() {
  Shutdown();
  context_.Link.SetStopFlag(nullptr);
  context_.Connector.SetStopFlag(nullptr);
  context_.MSComm1.SetStopFlag(nullptr);
}

bool DriveSession::Start(const QString& what, Job job, Done done) {
  if (busy_ || shutDown_) return false;
  busy_ = true;
  currentJob_ = what;
  done_ = std::move(done);
  stop_ = false;
  emit BusyChanged(true);
  if (execution_ == Execution::CallerThread) {
    RunJob(job);
  } else {
    PostTo(worker_, [this, job = std::move(job)] { RunJob(job); });
  }
  return true;
}

bool DriveSession::StartOnStore(const QString& what, StoreJob job, Done done) {
  // Both copies are made here, on the window thread, and handed to the job and back whole.
  auto before = std::make_shared<const ValueStore>(context_.Values);
  auto work = std::make_shared<ValueStore>(context_.Values);
  return Start(
      what, [job = std::move(job), work](DriveAccess& session) { job(session, *work); },
      [this, before, work, done = std::move(done)](std::exception_ptr error) {
        MergeExchangeResults(*before, *work, context_.Values);
        if (done) done(error);
      });
}

void DriveSession::RunJob(const Job& job) {
  std::exception_ptr error;
  // A write names its cause only when its job says what that is.
  session_.history.SetCause({});
  inJob_ = true;
  try {
    job(session_);
  } catch (...) {
    error = std::current_exception();
  }
  inJob_ = false;
  const ConnectionEpoch connectionAfter = session_.link.Connection();
  if (execution_ == Execution::CallerThread) {
    Finish(error, connectionAfter);
  } else {
    PostTo(this, [this, error, connectionAfter] { Finish(error, connectionAfter); });
    if (endAfterJob_) EndThread();
  }
}

void DriveSession::EndThread() {
  try {
    context_.MSComm1.SetPortOpen(false);
  } catch (...) {
  }
  // All the thread did is done when Shutdown's wait returns.
  QALT_HAPPENS_BEFORE(&thread_);
  thread_.quit();
}

void DriveSession::Finish(std::exception_ptr error, ConnectionEpoch connectionAfter) {
  Done done = std::move(done_);
  done_ = nullptr;
  busy_ = false;
  currentJob_.clear();
  const bool newConnection = connectionAfter != connection_;
  if (newConnection) {
    connection_ = connectionAfter;
    context_.Values.BeginConnection(connection_);
  }
  emit BusyChanged(false);
  // The window is going away: nothing is shown any more.
  if (shutDown_) return;
  if (newConnection) emit ConnectionBegan(connection_);
  // The next request starts only after this job's results are on screen, whatever they threw.
  struct StartNextAfterwards {
    DriveSession* session;
    ~StartNextAfterwards() { session->StartQueued(); }
  } next{this};
  if (const std::optional<QString> failure = LinkFailureOf(error)) emit LinkFailed(*failure);
  if (done) done(error);
}

void DriveSession::ReportProgress(int position) {
  if (execution_ == Execution::CallerThread) {
    emit Progress(position);
  } else {
    PostTo(this, [this, position] { emit Progress(position); });
  }
}

void DriveSession::WhenIdle(const QString& key, std::function<void()> next) {
  if (shutDown_) return;
  if (!busy_ && queue_.empty()) {
    next();
    return;
  }
  if (!key.isEmpty()) {
    for (const Queued& queued : queue_) {
      if (queued.key == key) return;
    }
  }
  queue_.push_back({key, std::move(next)});
}

void DriveSession::StartQueued() {
  while (!busy_ && !queue_.empty() && !shutDown_) {
    std::function<void()> next = std::move(queue_.front().next);
    queue_.pop_front();
    next();
  }
}

void DriveSession::CheckPort(std::function<void(bool open)> answer) {
  if (busy_ || shutDown_) return;
  if (execution_ == Execution::CallerThread) {
    answer(context_.MSComm1.PortOpen());
    return;
  }
  PostTo(worker_, [this, answer = std::move(answer)] {
    const bool open = context_.MSComm1.PortOpen();
    PostTo(this, [this, open, answer] {
      if (!shutDown_) answer(open);
    });
  });
}

void DriveSession::Cancel() {
  if (busy_) stop_ = true;
}

void DriveSession::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  queue_.clear();
  stop_ = true;
  if (execution_ == Execution::CallerThread) {
    context_.MSComm1.SetPortOpen(false);
    return;
  }
  // The port was opened on the session's thread and is closed there, after the job in flight;
  // the thread ends right after, with nothing else to run. A job that waits on the network runs
  // an event loop of its own, which may take this call in: the end then comes after the job.
  PostTo(worker_, [this] {
    if (inJob_) {
      endAfterJob_ = true;
    } else {
      EndThread();
    }
  });
  // Every wait of a job is bounded and looks at the stop flag, so the job ends soon; a thread
  // destroyed while it still ran would abort the program.
  const bool ended = thread_.wait();
  if (ended) QALT_HAPPENS_AFTER(&thread_);
  if (ended && busy_) {
    // The job ended on the thread; its Finish, still queued, would come too late to say so.
    done_ = nullptr;
    busy_ = false;
    currentJob_.clear();
  }
}

}  // namespace qalt
