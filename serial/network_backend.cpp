// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/network_backend.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/translatable.h"
#include "protocol/drive_link.h"
#include "protocol/peer_overrun.h"

namespace qalt {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Carries the link's bytes over a TCP socket, plain or wrapped in Telnet, using Qt's blocking
// waits with a time limit. Open connects and, for Telnet, settles the line settings before the
// port counts as open. Incoming bytes pass through Pull, which gathers line data in `received_`,
// and the reading calls serve from that buffer. Reading and writing need an earlier Open and throw
// SerialPortError once the socket is no longer connected.
milliseconds Remaining(steady_clock::time_point deadline) {
  // Rounded up, so 0.4 ms left still waits 1 ms. A passed deadline gives 0, since Qt takes a
  // negative timeout as no limit.
  return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(deadline - steady_clock::now()));
}

}  // namespace

NetworkBackend::NetworkBackend(std::string portName, NetworkPortAddress address)
    : name_(std::move(portName)), address_(std::move(address)) {}

NetworkBackend::~NetworkBackend() {
  Close();
}

void NetworkBackend::Open(const LineSettings& settings) {
  Close();
  receiveLimit_ = settings.receiveBufferSize;
  socket_.setReadBufferSize(static_cast<qint64>(receiveLimit_));
  Connect();
  if (UsesTelnet()) SetUpRemoteLine(settings);
  open_ = true;
}

void NetworkBackend::Connect() {
  socket_.connectToHost(QString::fromStdString(address_.host), address_.port);
  AwaitConnection();
  if (socket_.state() != QAbstractSocket::ConnectedState) {
    // Given up by the wait above, the attempt left no error of its own.
    const std::string reason = socket_.error() == QAbstractSocket::UnknownSocketError
                                   ? std::string("Socket operation timed out")
                                   : socket_.errorString().toStdString();
    FailOpen(reason);
  }
  // A request is one short frame: send it at once rather than wait to fill a segment.
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  socket_.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
}

void NetworkBackend::AwaitConnection() {
  // QTcpSocket's own blocking wait can be neither cut short nor resumed: it drops the attempt when
  // its time is up. So the name lookup and the connection run in an event loop of their own,
  // which looks at the stop flag as it goes.
  const auto settled = [this] {
    const QAbstractSocket::SocketState state = socket_.state();
    return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
  };
  const auto deadline = steady_clock::now() + kOpenTimeout;
  QEventLoop loop;
  QTimer look;
  look.setInterval(kStopLookPeriod);
  const auto quitWhenDone = [&] {
    if (settled() || StopRequested() || Remaining(deadline).count() == 0) loop.quit();
  };
  QObject::connect(&look, &QTimer::timeout, &loop, quitWhenDone);
  QObject::connect(&socket_, &QAbstractSocket::stateChanged, &loop, quitWhenDone);
  QObject::connect(&socket_, &QAbstractSocket::errorOccurred, &loop, quitWhenDone);
  if (!settled() && !StopRequested()) {
    look.start();
    loop.exec();
  }
  ThrowIfStopped();
  if (!settled()) socket_.abort();
}

void NetworkBackend::ThrowIfStopped() {
  if (!StopRequested()) return;
  socket_.abort();
  telnet_.reset();
  throw ExchangeCancelled();
}

void NetworkBackend::SetUpRemoteLine(const LineSettings& settings) {
  telnet_.emplace();
  Send(ComPortOpening(settings));
  const auto deadline = steady_clock::now() + kOpenTimeout;
  while (!telnet_->ComPortRefused() && !telnet_->Confirmed().Complete()) {
    ThrowIfStopped();
    const milliseconds left = Remaining(deadline);
    if (left.count() == 0 || socket_.state() != QAbstractSocket::ConnectedState) break;
    Pull(std::min(left, kStopLookPeriod));
  }
  if (telnet_->ComPortRefused() || !telnet_->Confirmed().Complete()) {
    FailOpen(FormatMessage(QALT_TRANSLATABLE(
        "CoreText", "the server does not set the serial line (no RFC 2217 COM port control)")));
  }
  if (!telnet_->Confirmed().Matches(settings)) {
    FailOpen(FormatMessage(QALT_TRANSLATABLE("CoreText",
                                             "the server did not set its serial line to 9600 baud, "
                                             "8 data bits, no parity, 1 stop bit")));
  }
  // Whatever the line sent before it was set up is not an answer to anything.
  received_.clear();
}

void NetworkBackend::FailOpen(const CoreMessage& reason) {
  socket_.abort();
  telnet_.reset();
  throw SerialPortError(
      FormatMessage(QALT_TRANSLATABLE("CoreText", "Cannot open port %1: %2"), {name_, reason}));
}

void NetworkBackend::Close() {
  open_ = false;
  received_.clear();
  telnet_.reset();
  // Drops the connection at once, without waiting for unsent bytes.
  if (socket_.state() != QAbstractSocket::UnconnectedState) socket_.abort();
}

bool NetworkBackend::IsOpen() const {
  return open_ && socket_.state() == QAbstractSocket::ConnectedState;
}

void NetworkBackend::ThrowIfUnusable() const {
  if (!open_) {
    throw SerialPortError(
        FormatMessage(QALT_TRANSLATABLE("CoreText", "Port %1 is not open"), {name_}));
  }
  if (socket_.state() != QAbstractSocket::ConnectedState) {
    throw SerialPortError(FormatMessage(QALT_TRANSLATABLE("CoreText", "Serial port %1 lost: %2"),
                                        {name_, socket_.errorString().toStdString()}));
  }
}

void NetworkBackend::Send(const std::string& bytes) {
  socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Hand the bytes to the system now: without an event loop they would wait in Qt's buffer.
  socket_.flush();
}

bool NetworkBackend::Pull(milliseconds timeout) {
  if (socket_.bytesAvailable() == 0) {
    // Returns at once when the socket holds something, and closes it when the server went.
    socket_.waitForReadyRead(static_cast<int>(timeout.count()));
  }
  // The socket's buffer holds no more than the receive buffer: a server that sends faster than
  // it is read is held back by TCP, not taken in without end.
  const QByteArray bytes = socket_.readAll();
  if (bytes.isEmpty()) return false;
  const std::string_view chunk(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  std::string data;
  if (!telnet_) {
    data = chunk;
  } else {
    std::string reply;
    try {
      telnet_->Feed(chunk, data, reply);
    } catch (const PeerOverrunError& overrun) {
      Drop(overrun.Message());
    }
    if (!reply.empty()) Send(reply);
  }
  // As in a serial port's full receive buffer, what comes on top of it is lost.
  const std::size_t room = receiveLimit_ - std::min(receiveLimit_, received_.size());
  received_.append(data, 0, std::min(room, data.size()));
  return !data.empty();
}

void NetworkBackend::Drop(const CoreMessage& reason) {
  const bool wasOpen = open_;
  Close();
  throw PeerOverrunError(
      wasOpen
          ? FormatMessage(QALT_TRANSLATABLE("CoreText", "Serial port %1 lost: %2"), {name_, reason})
          : FormatMessage(QALT_TRANSLATABLE("CoreText", "Cannot open port %1: %2"),
                          {name_, reason}));
}

void NetworkBackend::Write(std::string_view bytes) {
  ThrowIfUnusable();
  Send(telnet_ ? telnet_->Encode(bytes) : std::string(bytes));
  // Sending can itself reveal that the connection is gone, so the state is checked again.
  ThrowIfUnusable();
}

std::size_t NetworkBackend::BytesAvailable() {
  ThrowIfUnusable();
  // A zero timeout only looks: without an event loop the socket notices new bytes or a closed
  // connection during such a call.
  Pull(milliseconds(0));
  ThrowIfUnusable();
  return received_.size();
}

std::string NetworkBackend::ReadAll() {
  ThrowIfUnusable();
  Pull(milliseconds(0));
  ThrowIfUnusable();
  return std::exchange(received_, {});
}

void NetworkBackend::DiscardInput() {
  ThrowIfUnusable();
  // Empties the socket as well, or bytes waiting there would later pass for the answer to the next
  // request.
  Pull(milliseconds(0));
  received_.clear();
}

bool NetworkBackend::WaitForReadyRead(milliseconds timeout) {
  ThrowIfUnusable();
  // Telnet commands alone are no characters for the link: wait on until line data or the end.
  const auto deadline = steady_clock::now() + timeout;
  bool arrived = false;
  // Runs at least once, so a zero timeout still picks up what has already arrived.
  do {
    arrived = Pull(Remaining(deadline));
    ThrowIfUnusable();
  } while (!arrived && Remaining(deadline).count() > 0);
  return arrived;
}

}  // namespace qalt
