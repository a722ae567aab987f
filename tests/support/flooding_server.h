// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <future>
#include <memory>
#include <utility>

#include "core/thread_annotations.h"

namespace qalt::test {

// A peer that is no device server, on its own thread: it takes one connection and sends
// `opening`; once the client has sent `floodAfter` bytes, it sends `flood` over and over until it
// has sent `most` bytes or the client went, and holds the connection until the client goes or 30
// seconds passed. What the client sends is read and dropped.
class FloodingServer {
 public:
  FloodingServer(QByteArray opening, qint64 floodAfter, QByteArray flood, qint64 most)
      : opening_(std::move(opening)),
        floodAfter_(floodAfter),
        flood_(std::move(flood)),
        most_(most) {
    std::promise<quint16> listening;
    std::future<quint16> port = listening.get_future();
    // A QThread, whose event dispatcher a socket needs even without an event loop.
    thread_.reset(QThread::create([this, &listening] {
      Serve(listening);
      // Everything Serve made, its sockets' buffers among them, is gone or handed over.
      QALT_HAPPENS_BEFORE(this);
    }));
    thread_->start();
    port_ = port.get();
  }
  ~FloodingServer() {
    stop_ = true;
    thread_->wait();
    // What the thread made (the socket's buffers share the texts sent) is freed here.
    QALT_HAPPENS_AFTER(this);
  }
  FloodingServer(const FloodingServer&) = delete;
  FloodingServer& operator=(const FloodingServer&) = delete;

  quint16 Port() const { return port_; }
  // Whether the client has gone, by closing the connection or resetting it.
  bool ClientGone() const { return clientGone_; }

 private:
  void Serve(std::promise<quint16>& listening) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    listening.set_value(server.serverPort());
    if (!server.waitForNewConnection(5000)) return;
    std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
    client->write(opening_);
    qint64 received = 0;
    qint64 sent = 0;
    const QDeadlineTimer giveUp(30000);
    while (!stop_ && !giveUp.hasExpired() && client->state() == QAbstractSocket::ConnectedState) {
      if (received >= floodAfter_ && sent < most_ && client->bytesToWrite() < flood_.size()) {
        sent += client->write(flood_);
      }
      client->waitForBytesWritten(10);
      if (client->waitForReadyRead(1)) received += client->readAll().size();
    }
    clientGone_ = client->state() != QAbstractSocket::ConnectedState;
  }

  QByteArray opening_;
  qint64 floodAfter_;
  QByteArray flood_;
  qint64 most_;
  std::unique_ptr<QThread> thread_;
  quint16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> clientGone_{false};
};

}  // namespace qalt::test
