// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QThread>
#include <vector>

namespace qalt::test {

// A loopback TCP port nobody listens on now, as the system hands one out.
inline quint16 FreeLoopbackPort() {
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, 0)) return 0;
  return server.serverPort();
}

// Whether something listens on the loopback port: it cannot be bound again.
inline bool LoopbackPortTaken(quint16 port) {
  QTcpServer probe;
  return !probe.listen(QHostAddress::LocalHost, port);
}

// ser2net, as a device server of the plant network, bridging loopback TCP ports to serial
// devices (the simulated drives' pseudo-terminals) for the length of a test. Each bridge is
// reached both as raw TCP and as RFC 2217 on ports of its own. Runs in the foreground, with its
// configuration and pid file in the test's folder; stopped and started again at will on the same
// ports.
class Ser2netProcess {
 public:
  struct Bridge {
    QString device;
    quint16 rawPort = 0;
    quint16 telnetPort = 0;
    QString Raw() const { return "tcp://127.0.0.1:" + QString::number(rawPort); }
    QString Telnet() const { return "rfc2217://127.0.0.1:" + QString::number(telnetPort); }
  };

  static QString Program() { return QStandardPaths::findExecutable("ser2net", {"/usr/sbin"}); }

  Ser2netProcess(const QString& folder, const QStringList& devices) : folder_(folder) {
    for (const QString& device : devices) {
      bridges_.push_back({device, FreeLoopbackPort(), FreeLoopbackPort()});
    }
    WriteConfig();
    Start();
  }
  ~Ser2netProcess() { Stop(); }
  Ser2netProcess(const Ser2netProcess&) = delete;
  Ser2netProcess& operator=(const Ser2netProcess&) = delete;

  const std::vector<Bridge>& Bridges() const { return bridges_; }
  const Bridge& At(std::size_t index) const { return bridges_.at(index); }

  // Started and listening on every port, within five seconds.
  bool Start() {
    process_.setProgram(Program());
    process_.setArguments(
        {"-n", "-u", "-c", folder_ + "/ser2net.yaml", "-P", folder_ + "/ser2net.pid"});
    // What it says (its debug lines, a missing mDNS service) goes to a file in the folder.
    process_.setStandardOutputFile(folder_ + "/ser2net.out", QIODevice::Append);
    process_.setStandardErrorFile(folder_ + "/ser2net.out", QIODevice::Append);
    process_.start();
    if (!process_.waitForStarted(5000)) return false;
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
      if (process_.state() != QProcess::Running) return false;
      if (AllListening()) return true;
      QThread::msleep(20);
    }
    return false;
  }

  // Ends the server and every connection through it.
  void Stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
      process_.kill();
      process_.waitForFinished(3000);
    }
  }

 private:
  bool AllListening() const {
    for (const Bridge& bridge : bridges_) {
      if (!LoopbackPortTaken(bridge.rawPort) || !LoopbackPortTaken(bridge.telnetPort)) {
        return false;
      }
    }
    return true;
  }

  void WriteConfig() const {
    QByteArray config;
    int n = 0;
    for (const Bridge& bridge : bridges_) {
      const QByteArray line = "serialdev," + bridge.device.toUtf8() + ",9600n81,local";
      for (const auto& [accepter, port] :
           {std::pair{QByteArray("tcp(nodelay)"), bridge.rawPort},
            std::pair{QByteArray("telnet(rfc2217),tcp(nodelay)"), bridge.telnetPort}}) {
        config += "connection: &bridge" + QByteArray::number(n++) + "\n";
        config += "  accepter: " + accepter + ",127.0.0.1," + QByteArray::number(port) + "\n";
        config += "  connector: " + line + "\n";
        config += "  options:\n    kickolduser: true\n";
      }
    }
    QFile file(folder_ + "/ser2net.yaml");
    if (file.open(QIODevice::WriteOnly)) file.write(config);
  }

  QString folder_;
  std::vector<Bridge> bridges_;
  QProcess process_;
};

}  // namespace qalt::test
