// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/serial_backend.h"

namespace qalt {

// The Telnet bytes (RFC 854) and options a client of a serial device server uses.
namespace telnet {
inline constexpr unsigned char kIac = 255;
inline constexpr unsigned char kDont = 254;
inline constexpr unsigned char kDo = 253;
inline constexpr unsigned char kWont = 252;
inline constexpr unsigned char kWill = 251;
inline constexpr unsigned char kSb = 250;
inline constexpr unsigned char kSe = 240;
inline constexpr unsigned char kBinary = 0;
inline constexpr unsigned char kSuppressGoAhead = 3;
inline constexpr unsigned char kComPortOption = 44;  // RFC 2217
// COM port control commands, client to server; the server answers with the same plus 100.
inline constexpr unsigned char kSetBaudRate = 1;
inline constexpr unsigned char kSetDataSize = 2;
inline constexpr unsigned char kSetParity = 3;
inline constexpr unsigned char kSetStopSize = 4;
inline constexpr unsigned char kServerAnswer = 100;
}  // namespace telnet

// Doubles every 0xFF byte of the data, as Telnet sends it.
std::string EscapeTelnetData(std::string_view data);

// What a client sends first: it offers the COM port option and binary transmission both ways,
// and asks the server to set the serial line to `settings`.
std::string ComPortOpening(const LineSettings& settings);

// The line settings the server says its serial port has, as it answered each setting; a field
// is empty until its answer came.
struct ConfirmedLineSettings {
  std::optional<std::uint32_t> baudRate;
  std::optional<int> dataBits;
  std::optional<char> parity;
  std::optional<int> stopBits;

  bool Complete() const { return baudRate && dataBits && parity && stopBits; }
  bool Matches(const LineSettings& wanted) const;
};

// The client's side of a Telnet connection with the COM port option. Takes the server's bytes
// in chunks as they come, in any split, and gives back the serial line's data with the Telnet
// commands taken out, together with what the client has to answer the server's negotiation;
// and encodes the line's data the way the negotiation left the connection.
class TelnetComPortClient {
 public:
  // The longest subnegotiation a server sends the client: its signature text is the longest,
  // and well under this.
  static constexpr std::size_t kLongestSubnegotiation = 256;

  // The line's data as it goes to the server: every 0xFF doubled and, until the server agreed
  // to binary, a carriage return followed by NUL.
  std::string Encode(std::string_view data) const;
  // Appends the line's data in `bytes` to `data`, and the client's answers to `reply`. Throws
  // PeerOverrunError, saying what came, at a subnegotiation longer than kLongestSubnegotiation:
  // one never closed would grow without end.
  void Feed(std::string_view bytes, std::string& data, std::string& reply);

  // The server refused the COM port option: it cannot set the line.
  bool ComPortRefused() const { return comPortRefused_; }
  const ConfirmedLineSettings& Confirmed() const { return confirmed_; }

 private:
  enum class State { Data, Command, Option, Subnegotiation, SubnegotiationIac };

  void OnOption(unsigned char command, unsigned char option, std::string& reply);
  void AppendToSubnegotiation(char c);
  void OnSubnegotiation();

  State state_ = State::Data;
  unsigned char command_ = 0;
  std::string subnegotiation_;
  bool lastWasCarriageReturn_ = false;
  bool serverSendsBinary_ = false;
  bool clientSendsBinary_ = false;
  bool serverSuppressesGoAhead_ = false;
  bool clientSuppressesGoAhead_ = false;
  bool comPortRefused_ = false;
  ConfirmedLineSettings confirmed_;
};

}  // namespace qalt
