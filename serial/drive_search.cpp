// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/drive_search.h"

#include <algorithm>
#include <string>
#include <utility>

#include "context/app_context.h"
#include "core/thread_annotations.h"
#include "operations/connection_opening.h"
#include "protocol/serial_backend.h"
#include "serial/port_factory.h"
#include "serial/queued_call.h"

namespace qalt {
PortProbe ProbePort(const QString& port, const std::atomic<bool>& stop) {
  PortProbe probe;
  probe.port = port;
  // The outcome of a new PortProbe is already Stopped, so a search cancelled before this thread
  // got going returns without opening the port.
  if (stop.load()) return probe;
  // Clock, context and port belong to this call alone, which lets several probes run side by side.
  // The clock is declared first so that it outlives the context and port factory made with it.
  SteadyClock clock;
  AppContext context(clock, MakePortFactory(clock));
  DriveAccess drive{context.Link,          clock,         context.Connector, context.MSComm1,
                    context.ExchangeFlags, context.delay, context.History,   nullptr};
  const std::string name = port.toStdString();
  try {
    const OpenedConnection opened =
        OpenConnection(drive, PortAddressOf(name), name, Opening::Chosen, false, &stop);
    if (opened.answered) {
      probe.outcome = PortProbe::Outcome::Answered;
      probe.identity = opened.identity;
    } else if (opened.answeredProbeOnly) {
      // Kept apart from NoAnswer so that the reason the identity reads failed reaches the caller.
      probe.outcome = PortProbe::Outcome::ProbeOnly;
      probe.failure = opened.failure;
    } else {
      probe.outcome = PortProbe::Outcome::NoAnswer;
    }
  } catch (const ExchangeCancelled&) {
    probe.outcome = PortProbe::Outcome::Stopped;
  } catch (const SerialPortError& error) {
    probe.outcome = PortProbe::Outcome::CannotOpen;
    probe.failure = error.Message();
  }
  // Whatever it found, the port is let go before anyone hears of it.
  context.MSComm1.SetPortOpen(false);
  // Once stop is set, a missing answer or a failed opening may only mean that the probe gave up,
  // so it is reported as Stopped. A drive that had already answered keeps its result.
  if (stop.load() && probe.outcome != PortProbe::Outcome::Answered) {
    probe.outcome = PortProbe::Outcome::Stopped;
  }
  return probe;
}

std::vector<PortProbe> ProbePorts(const std::vector<QString>& ports) {
  const std::atomic<bool> stop{false};
  // Sized before any thread starts: each thread writes only its own element, and the vector never
  // reallocates under them.
  std::vector<PortProbe> probes(ports.size());
  RegisterSerialTypes();
  // QThread rather than std::thread: a serial port needs the event dispatcher a QThread brings.
  std::vector<std::unique_ptr<QThread>> threads;
  for (std::size_t index = 0; index < ports.size(); ++index) {
    threads.emplace_back(QThread::create([&probes, &ports, &stop, index] {
      probes[index] = ProbePort(ports[index], stop);
      QALT_HAPPENS_BEFORE(&probes[index]);
    }));
    threads.back()->start();
  }
  // The threads hold references to this function's locals, so all of them must end before it
  // returns.
  for (std::size_t index = 0; index < threads.size(); ++index) {
    threads[index]->wait();
    QALT_HAPPENS_AFTER(&probes[index]);
  }
  return probes;
}

std::vector<PortProbe> AnsweredProbes(const std::vector<PortProbe>& probes) {
  std::vector<PortProbe> answered;
  std::copy_if(
      probes.begin(), probes.end(), std::back_inserter(answered),
      [](const PortProbe& probe) { return probe.outcome == PortProbe::Outcome::Answered; });
  return answered;
}

DriveSearch::DriveSearch(QObject* parent) : QObject(parent) {}

DriveSearch::~DriveSearch() {
  // The flag is set before the waits, so that probes wind down instead of running their full
  // series. The threads use `this` to post results and must end before the members go.
  stop_->store(true);
  for (const auto& thread : threads_) thread->wait();
}

bool DriveSearch::Start(const std::vector<QString>& ports) {
  if (Running()) return false;
  // The threads of the search before have posted their last word: they are ending or ended.
  for (const auto& thread : threads_) thread->wait();
  threads_.clear();
  // Each search gets a new flag, which its threads share; Cancelled() is false again from here.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  probes_.assign(ports.size(), PortProbe{});
  running_ = static_cast<int>(ports.size());
  // The ports open on their threads at once.
  RegisterSerialTypes();
  for (std::size_t index = 0; index < ports.size(); ++index) {
    probes_[index].port = ports[index];
    // The port and the flag are captured by value, because `ports` may be gone once Start has
    // returned.
    threads_.emplace_back(QThread::create([this, stop = stop_, port = ports[index], index] {
      PortProbe probe = ProbePort(port, *stop);
      PostTo(this, [this, index, probe = std::move(probe)] {
        probes_[index] = probe;
        Finished(static_cast<int>(index));
      });
    }));
    threads_.back()->setObjectName("DriveSearch");
    threads_.back()->start();
  }
  // Without ports no Finished call would ever come, so Done is emitted here, before Start returns.
  if (ports.empty()) emit Done(probes_);
  return true;
}

void DriveSearch::Cancel() {
  // Only sets the flag and returns; PortDone and Done still follow as the threads finish.
  stop_->store(true);
}

void DriveSearch::Finished(int index) {
  // Lowered before the signals, so Running() is already false during the last PortDone.
  --running_;
  emit PortDone(index, probes_[static_cast<std::size_t>(index)]);
  if (running_ == 0) emit Done(probes_);
}

}  // namespace qalt
