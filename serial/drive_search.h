// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

#include "core/core_message.h"
#include "protocol/drive_identity.h"

namespace qalt {

// What probing one port found.
struct PortProbe {
  enum class Outcome {
    Answered,    // the drive answered the probe and said who it is
    ProbeOnly,   // something answered the probe but not the reads of Pn000 and Pn901
    NoAnswer,    // ten probes went unanswered
    CannotOpen,  // the port did not open (busy, no permission, gone)
    Stopped,     // the search was cancelled before the port was done
  };

  QString port;
  Outcome outcome = Outcome::Stopped;
  DriveIdentity identity;  // Pn000 and Pn901 when the drive answered
  CoreMessage failure;     // why the port did not open, or the reads failed
};

// Opens `port` on a connection of its own, probes the drive and reads Pn000 and Pn901 exactly
// as connecting does, then closes the port again. Sends only reads. While `stop` is set no
// exchange starts. Blocks for at most one series of probes and the identity's reads with their
// resends: run it off the window thread.
PortProbe ProbePort(const QString& port, const std::atomic<bool>& stop);

// Probes every port at once, each on a thread of its own, and returns when all are done and
// closed, in the order of `ports`. For the command line, which has no window to keep alive.
std::vector<PortProbe> ProbePorts(const std::vector<QString>& ports);

// The drives answering on `probes`.
std::vector<PortProbe> AnsweredProbes(const std::vector<PortProbe>& probes);

// A search for drives on several ports at once, for the window: each port is probed on a
// thread of its own, and what each found arrives on the window thread. Cancel lets every probe
// stop before its next exchange; Done comes once every port is closed, cancelled or not.
class DriveSearch final : public QObject {
  Q_OBJECT

 public:
  explicit DriveSearch(QObject* parent = nullptr);
  // Stops the search and waits for its ports to close: at most one probe series and one read.
  ~DriveSearch() override;
  DriveSearch(const DriveSearch&) = delete;
  DriveSearch& operator=(const DriveSearch&) = delete;

  // Starts probing `ports` unless a search runs: then it returns false and nothing happens.
  bool Start(const std::vector<QString>& ports);
  void Cancel();
  bool Running() const { return running_ > 0; }
  bool Cancelled() const { return stop_->load(); }

 signals:
  // One port is done and closed; `index` is its place in the ports started with.
  void PortDone(int index, const qalt::PortProbe& probe);
  // Every port is done and closed; the probes in the order of the ports started with.
  void Done(const std::vector<qalt::PortProbe>& probes);

 private:
  void Finished(int index);

  // Shared with the threads, which may outlive a search object destroyed in a hurry.
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::vector<std::unique_ptr<QThread>> threads_;
  // Filled in on this object's thread, from what each port's thread hands over.
  std::vector<PortProbe> probes_;
  int running_ = 0;
};

}  // namespace qalt
