// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/network_port.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/translatable.h"
#include "protocol/serial_backend.h"

namespace qalt {
namespace {

// Tells network port names from other names and takes one apart into scheme, host and port.
// Recognising a name needs just the separator, while parsing demands a listed scheme, a port after
// the last colon and a well-formed host, so a name can be recognised and still be refused. Every
// refusal goes through one throwing helper. The host is checked as text and not looked up.
constexpr std::string_view kSchemeSeparator = "://";

struct SchemeName {
  // Holds the separator too, so cutting off the prefix leaves HOST:PORT. The match is
  // case-sensitive.
  std::string_view prefix;
  NetworkScheme scheme;
};
constexpr std::array kSchemes = {SchemeName{"tcp://", NetworkScheme::RawTcp},
                                 SchemeName{"rfc2217://", NetworkScheme::Rfc2217}};

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A host name or IPv4 address: dot-separated labels of letters, digits and inner hyphens.
bool IsHostName(std::string_view host) {
  // DNS limits a name to 253 characters and, further down, a label to 63.
  if (host.empty() || host.size() > 253) return false;
  std::size_t labelStart = 0;
  // Runs one step past the end so that the last label is checked like those before it. In "a..b",
  // or after a trailing dot, a label is empty and the name is refused.
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i < host.size() && host[i] != '.') {
      if (!IsAsciiAlnum(host[i]) && host[i] != '-') return false;
      continue;
    }
    const std::string_view label = host.substr(labelStart, i - labelStart);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
      return false;
    }
    labelStart = i + 1;
  }
  return true;
}

// An IPv6 address as it stands between brackets: hex digits, colons, and dots for an embedded
// IPv4 address. The socket checks it further when it connects.
bool IsIpv6Text(std::string_view text) {
  // The longest form, six groups of four digits with their colons and a 15-character IPv4 address,
  // is 24 + 6 + 15 = 45 characters.
  return text.find(':') != std::string_view::npos && text.size() <= 45 &&
         std::all_of(text.begin(), text.end(),
                     [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; });
}

std::optional<std::uint16_t> ParseTcpPort(std::string_view text) {
  // Five digits at most keep the sum below 100000, so it cannot overflow. Leading zeros pass:
  // "00080" is port 80.
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  if (number < 1 || number > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(number);
}

[[noreturn]] void ThrowMalformed(std::string_view name) {
  throw SerialPortError(FormatMessage(
      QALT_TRANSLATABLE("CoreText",
                        "%1 is not a network port: write tcp://HOST:PORT or rfc2217://HOST:PORT, "
                        "with a port from 1 to 65535"),
      {std::string(name)}));
}

}  // namespace

bool IsNetworkPortName(std::string_view name) {
  return name.find(kSchemeSeparator) != std::string_view::npos;
}

NetworkPortAddress ParseNetworkPortName(std::string_view name) {
  const auto scheme = std::find_if(kSchemes.begin(), kSchemes.end(), [name](const SchemeName& s) {
    return name.substr(0, s.prefix.size()) == s.prefix;
  });
  if (scheme == kSchemes.end()) ThrowMalformed(name);
  const std::string_view rest = name.substr(scheme->prefix.size());
  // The last colon is the one before the port, as an IPv6 address has its own: "[::1]:4001" splits
  // into "[::1]" and "4001". Without the brackets the host "::1" fails the host name check.
  const std::size_t colon = rest.rfind(':');
  if (colon == std::string_view::npos) ThrowMalformed(name);
  std::string_view host = rest.substr(0, colon);
  const std::optional<std::uint16_t> port = ParseTcpPort(rest.substr(colon + 1));
  if (!port) ThrowMalformed(name);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    if (!IsIpv6Text(host)) ThrowMalformed(name);
  } else if (!IsHostName(host)) {
    ThrowMalformed(name);
  }
  return {scheme->scheme, std::string(host), *port};
}

}  // namespace qalt
