// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

#include "context/app_context.h"
#include "operations/drive_access.h"

namespace qalt {

// The drive session of a connection: the one place that talks to the drive. Jobs run one at a
// time, on a thread of their own, so the window never waits on the line; each job's `done` runs
// on the window thread once the job ended, with what it threw. The window owns the value store:
// a job that needs it works on a copy, and what it read or had accepted is merged back before
// `done`. With Execution::CallerThread a job runs inside Start instead, for tests that drive
// the windows on a manual clock.
class DriveSession final : public QObject {
  Q_OBJECT

 public:
  enum class Execution { OwnThread, CallerThread };
  using Job = std::function<void(DriveAccess& session)>;
  using StoreJob = std::function<void(DriveAccess& session, ValueStore& store)>;
  using Done = std::function<void(std::exception_ptr error)>;

  DriveSession(AppContext& context, Execution execution, QObject* parent = nullptr);
  ~DriveSession() override;
  DriveSession(const DriveSession&) = delete;
  DriveSession& operator=(const DriveSession&) = delete;

  // Starts a job unless one runs: then it returns false and nothing happens. `what` names it
  // for the user ("Reading Pn3xx") while it runs. A job writes only ConfirmedWrites, each naming
  // the connection the user decided it in; the link refuses every one whose connection is not
  // the one it talks over by then, so nothing decided on one drive reaches another.
  bool Start(const QString& what, Job job, Done done);
  // The same, on a copy of the value store that is merged back into the live one before `done`.
  bool StartOnStore(const QString& what, StoreJob job, Done done);

  // The connection current on the window's side: it changes when a job has begun another one,
  // just before ConnectionBegan. What the user decides is decided in this one: a write made
  // from the decision names it, taken at the click, not when its job starts.
  ConnectionEpoch Connection() const { return connection_; }

  // Drops every request queued by WhenIdle: a connection closed by the user leaves nothing to
  // go out at the next one.
  void DropQueued() { queue_.clear(); }

  // Runs `next` on the window thread as soon as no job runs: at once when none does, else after
  // the running job's `done` (and after whatever was queued before it). `key` names a request
  // that needs to be queued once: a second one with the same key while the first waits is
  // dropped. Empty keys are never dropped.
  void WhenIdle(const QString& key, std::function<void()> next);

  // Asks the session's thread, between jobs, whether the port is still open, and hands the
  // answer to `answer` on the window thread. Sends nothing: a vanished USB adapter is noticed
  // while the window is idle. Does nothing while a job runs, which would notice it anyway.
  void CheckPort(std::function<void(bool open)> answer);

  bool Busy() const { return busy_; }
  // What the running job does, for the user; empty when idle.
  QString CurrentJob() const { return busy_ ? currentJob_ : QString(); }

  // The running job stops before its next exchange; its `done` still runs.
  void Cancel();
  // Stops the running job, drops what was queued, closes the port and ends the thread. Waits
  // until the thread has ended: a read or a connection gives up its wait when told to stop, a
  // write waits on for its echo, so that takes at most one reply timeout.
  void Shutdown();

 signals:
  // Progress of the running job, on the window thread.
  void Progress(int position);
  // Busy() changed.
  void BusyChanged(bool busy);
  // A job began another connection: every mark of the value store made before counts for
  // nothing from now on. Emitted before the job's `done` runs.
  void ConnectionBegan(ConnectionEpoch connection);
  // A job ended because the port went away or the drive stopped answering; emitted before the
  // job's `done` runs.
  void LinkFailed(const QString& reason);

 private:
  struct Queued {
    QString key;
    std::function<void()> next;
  };

  void RunJob(const Job& job);
  // Closes the port and ends the event loop of the session's thread, on that thread.
  void EndThread();
  void Finish(std::exception_ptr error, ConnectionEpoch connectionAfter);
  void ReportProgress(int position);
  void StartQueued();

  AppContext& context_;
  Execution execution_;
  std::atomic<bool> stop_{false};
  DriveAccess session_;
  QThread thread_;
  QObject* worker_ = nullptr;  // lives on thread_: queued calls to it run there
  // Touched on thread_ only: a job runs, and Shutdown came while it did.
  bool inJob_ = false;
  bool endAfterJob_ = false;
  bool busy_ = false;
  bool shutDown_ = false;
  ConnectionEpoch connection_ = kFirstConnection;
  QString currentJob_;
  Done done_;
  std::deque<Queued> queue_;
};

}  // namespace qalt
