// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/telnet_com_port.h"

#include "core/translatable.h"
#include "protocol/peer_overrun.h"

namespace qalt {
namespace {

using namespace telnet;

// Handles the client side of Telnet with COM port control: it builds the opening that asks for the
// line settings, encodes outgoing data and sorts incoming bytes into line data, negotiation and
// confirmed settings. Feed is a state machine whose state outlives the call, so a command may
// arrive split over several calls. Option commands may add answers to the caller's reply string,
// which the caller has to send, and subnegotiations fill in the settings that Matches compares
// with the wanted ones. The agreement on binary mode, kept separately for each direction, decides
// how carriage returns are treated.
void Append(std::string& out, std::initializer_list<unsigned char> bytes) {
  for (const unsigned char byte : bytes) out.push_back(static_cast<char>(byte));
}

void AppendSetting(std::string& out, unsigned char command, std::string_view value) {
  Append(out, {kIac, kSb, kComPortOption, command});
  // The value is escaped because a 0xFF inside it would read as the start of a command; the
  // closing IAC SE must stay unescaped to end the block.
  out += EscapeTelnetData(value);
  Append(out, {kIac, kSe});
}

// RFC 2217's codes: parity 1 none, 2 odd, 3 even; stop size 1 one, 2 two.
unsigned char ParityCode(char parity) {
  // Any letter but 'O' and 'E' is sent as no parity.
  return parity == 'O' ? 2 : parity == 'E' ? 3 : 1;
}

std::optional<char> ParityOfCode(unsigned char code) {
  switch (code) {
    case 1:
      return 'N';
    case 2:
      return 'O';
    case 3:
      return 'E';
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string EscapeTelnetData(std::string_view data) {
  std::string out;
  out.reserve(data.size());
  for (const char c : data) {
    out.push_back(c);
    // A data byte 0xFF is doubled: 41 FF 42 goes out as 41 FF FF 42.
    if (static_cast<unsigned char>(c) == kIac) out.push_back(c);
  }
  return out;
}

std::string ComPortOpening(const LineSettings& settings) {
  std::string out;
  // The settings follow these offers in the same string, without waiting for the server to agree.
  Append(out, {kIac, kWill, kComPortOption, kIac, kWill, kBinary, kIac, kDo, kBinary});
  const auto baud = static_cast<std::uint32_t>(settings.baudRate);
  // Network byte order, highest byte first: 9600 is 0x2580 and goes out as 00 00 25 80.
  const std::string baudBytes = {static_cast<char>(baud >> 24), static_cast<char>(baud >> 16),
                                 static_cast<char>(baud >> 8), static_cast<char>(baud)};
  AppendSetting(out, kSetBaudRate, baudBytes);
  AppendSetting(out, kSetDataSize, std::string(1, static_cast<char>(settings.dataBits)));
  AppendSetting(out, kSetParity, std::string(1, static_cast<char>(ParityCode(settings.parity))));
  AppendSetting(out, kSetStopSize, std::string(1, static_cast<char>(settings.stopBits)));
  return out;
}

bool ConfirmedLineSettings::Matches(const LineSettings& wanted) const {
  // Complete is asked first because dereferencing an empty optional is undefined.
  return Complete() && *baudRate == static_cast<std::uint32_t>(wanted.baudRate) &&
         *dataBits == wanted.dataBits && *parity == wanted.parity && *stopBits == wanted.stopBits;
}

std::string TelnetComPortClient::Encode(std::string_view data) const {
  std::string out = EscapeTelnetData(data);
  if (clientSendsBinary_) return out;
  // The step of two passes the carriage return and the NUL just put behind it, so two carriage
  // returns in a row each get their own NUL.
  for (std::size_t i = out.find('\r'); i != std::string::npos; i = out.find('\r', i + 2)) {
    out.insert(i + 1, 1, '\0');
  }
  return out;
}

void TelnetComPortClient::Feed(std::string_view bytes, std::string& data, std::string& reply) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Data:
        if (byte == kIac) {
          state_ = State::Command;
        } else if (byte == 0 && lastWasCarriageReturn_ && !serverSendsBinary_) {
          // Outside binary mode a lone carriage return travels as CR NUL.
          lastWasCarriageReturn_ = false;
        } else {
          data.push_back(c);
          lastWasCarriageReturn_ = byte == '\r';
        }
        break;
      case State::Command:
        if (byte == kIac) {
          data.push_back(c);
          lastWasCarriageReturn_ = false;
          state_ = State::Data;
        } else if (byte >= kWill) {
          command_ = byte;
          state_ = State::Option;
        } else if (byte == kSb) {
          subnegotiation_.clear();
          state_ = State::Subnegotiation;
        } else {
          state_ = State::Data;  // NOP, go ahead and the like carry nothing for the line
        }
        break;
      case State::Option:
        OnOption(command_, byte, reply);
        state_ = State::Data;
        break;
      case State::Subnegotiation:
        if (byte == kIac) {
          state_ = State::SubnegotiationIac;
        } else {
          AppendToSubnegotiation(c);
        }
        break;
      case State::SubnegotiationIac:
        if (byte == kSe) {
          OnSubnegotiation();
          state_ = State::Data;
        } else {
          AppendToSubnegotiation(c);  // IAC IAC inside: one 0xFF
          state_ = State::Subnegotiation;
        }
        break;
    }
  }
}

void TelnetComPortClient::OnOption(unsigned char command, unsigned char option,
                                   std::string& reply) {
  // The client offered COM port control and binary both ways in its opening, so an agreement
  // to those needs no answer. Go-aheads are suppressed both ways as servers propose; anything
  // else the server asks for or offers (echo, a terminal type) is declined.
  const bool ours = option == kComPortOption || option == kBinary;
  switch (command) {
    case kDo:
      // From here on Encode stops adding a NUL after carriage returns, until a DONT takes the
      // agreement back.
      if (option == kBinary) clientSendsBinary_ = true;
      if (option == kSuppressGoAhead) {
        // Answered the first time only: confirming every repeat could set two sides acknowledging
        // each other without end.
        if (!clientSuppressesGoAhead_) Append(reply, {kIac, kWill, option});
        clientSuppressesGoAhead_ = true;
      } else if (!ours) {
        Append(reply, {kIac, kWont, option});
      }
      break;
    case kDont:
      if (option == kComPortOption) comPortRefused_ = true;
      if (option == kBinary) clientSendsBinary_ = false;
      break;
    case kWill:
      if (option == kBinary) {
        serverSendsBinary_ = true;
      } else if (option == kSuppressGoAhead) {
        if (!serverSuppressesGoAhead_) Append(reply, {kIac, kDo, option});
        serverSuppressesGoAhead_ = true;
      } else if (option != kComPortOption) {
        Append(reply, {kIac, kDont, option});
      }
      break;
    case kWont:
      if (option == kBinary) serverSendsBinary_ = false;
      break;
    default:
      break;
  }
}

void TelnetComPortClient::AppendToSubnegotiation(char c) {
  if (subnegotiation_.size() == kLongestSubnegotiation) {
    throw PeerOverrunError(FormatMessage(
        QALT_TRANSLATABLE("CoreText",
                          "the server sent a Telnet subnegotiation of more than %1 bytes that "
                          "does not end: IAC SB %2 %3"),
        {std::to_string(kLongestSubnegotiation),
         std::to_string(static_cast<unsigned char>(subnegotiation_.front())),
         ShownBytes(std::string_view(subnegotiation_).substr(1))}));
  }
  subnegotiation_.push_back(c);
}

void TelnetComPortClient::OnSubnegotiation() {
  // Option, command and at least one value byte are needed; the read of value[0] below relies on
  // it.
  if (subnegotiation_.size() < 3 ||
      static_cast<unsigned char>(subnegotiation_[0]) != kComPortOption) {
    return;
  }
  const auto command = static_cast<unsigned char>(subnegotiation_[1]);
  const std::string_view value = std::string_view(subnegotiation_).substr(2);
  const auto first = static_cast<unsigned char>(value[0]);
  switch (command) {
    // The server answers with the client's own command code raised by a fixed offset.
    case kServerAnswer + kSetBaudRate:
      if (value.size() == 4) {
        std::uint32_t baud = 0;
        // The cast to unsigned keeps a byte such as 0x80 from being sign-extended over the higher
        // bits: 00 00 25 80 gives 9600.
        for (const char c : value) baud = (baud << 8) | static_cast<unsigned char>(c);
        confirmed_.baudRate = baud;
      }
      break;
    case kServerAnswer + kSetDataSize:
      confirmed_.dataBits = first;
      break;
    case kServerAnswer + kSetParity:
      // An unknown code empties the field, even if an earlier answer had filled it.
      confirmed_.parity = ParityOfCode(first);
      break;
    case kServerAnswer + kSetStopSize:
      confirmed_.stopBits = first;
      break;
    default:
      break;  // line and modem state notices, the signature: nothing the link needs
  }
}

}  // namespace qalt
