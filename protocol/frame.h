// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "values/value_text.h"

namespace qalt {

// The ASCII frames of the drive link. A request is ':' , a letter, a three-character number field,
// four value characters and a carriage return; the drive answers with a frame of the same shape.
inline constexpr char kParameterLetter = 'P';
inline constexpr char kMonitorLetter = 'U';
inline constexpr std::size_t kReplyLength = 10;
// The colon, the letter and the number field: what a reply shares with the request it answers.
inline constexpr std::size_t kHeaderLength = 5;
// The connect probe: a read request of Pn901.
inline constexpr std::string_view kProbeFrame = ":P901????\r";

// "00" and the digit below 10; above, the decimal digits, with a "0" in front for monitor items.
std::string NumberField(char letter, std::uint16_t number);

// ":P904????\r", ":U012????\r".
std::string ReadFrame(char letter, std::uint16_t number);

// ":P10007D0\r": the value text goes in exactly as given.
std::string WriteFrame(std::uint16_t number, std::string_view valueText);

// Characters 6 to 9 of a read reply: the value text. Nothing else of the reply is looked at;
// the link finds the reply that answers its request first.
std::string ReplyValueText(std::string_view reply);

// A write counts as accepted when characters 2 to 9 of the reply echo the request, or when
// characters 6 to 9 are "None". A reply shorter than a whole frame confirms nothing.
bool WriteConfirmed(std::string_view request, std::string_view reply);

// The whole frames among received characters, in order: each runs from a ':' to the first
// carriage return after it. A ':' before that carriage return starts a new frame, and what came
// before it is a frame cut short, which is none; so are characters outside any frame.
std::vector<std::string_view> WholeFrames(std::string_view received);

// Whether a whole frame is the drive's answer to the request: it starts with the request's colon,
// letter and number field.
bool AnswersRequest(std::string_view request, std::string_view frame);

// What a whole frame carries between its number field and its carriage return: the value text of
// a well-formed reply, or what a garbled one holds in its place.
std::string FrameValueText(std::string_view frame);

// Whether a whole frame is a well-formed read reply: ten characters, with a value text or "None".
bool CarriesReadValue(std::string_view frame);

// Whether a whole frame is the echo that confirms a write: ten characters, the request's number
// field, and its value or "None".
bool EchoesWrite(std::string_view request, std::string_view frame);

}  // namespace qalt
