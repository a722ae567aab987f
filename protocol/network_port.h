// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qalt {

// How a drive behind a serial device server (or a PC running ser2net) is reached.
enum class NetworkScheme {
  RawTcp,   // tcp://HOST:PORT: the line's bytes as they are; the server sets the line itself
  Rfc2217,  // rfc2217://HOST:PORT: Telnet with the COM port control option, which sets the line
};

// A port name of the form SCHEME://HOST:PORT, taken apart.
struct NetworkPortAddress {
  NetworkScheme scheme = NetworkScheme::RawTcp;
  std::string host;  // a host name, an IPv4 address, or an IPv6 address without its brackets
  std::uint16_t port = 0;
};

// Whether a port name means a network port: it has "://" in it. Such a name is never a device
// path, even when it is malformed.
bool IsNetworkPortName(std::string_view name);

// Takes apart tcp://HOST:PORT or rfc2217://HOST:PORT (an IPv6 address in brackets), and
// nothing else: no user, no path, no spaces, a port from 1 to 65535. Throws SerialPortError
// naming what is wrong.
NetworkPortAddress ParseNetworkPortName(std::string_view name);

}  // namespace qalt
