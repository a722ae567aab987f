// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/default_values.h"

#include <algorithm>
#include <iterator>

#include "values/parameter_number.h"
#include "values/value_text.h"

namespace qalt {
namespace {

// A run of parameters sharing one number setting; negative numbers are stored as their
// two's complement like any signed parameter.
struct NumberDefault {
  std::uint16_t first;
  std::uint16_t last;
  int value;
};

// Parameters whose value is a row of digits or a signal assignment, given as their value text.
struct TextDefault {
  std::uint16_t number;
  std::string_view text;
};

// Factory settings of a 3000 RPM, 8-pole motor with a 2500-line encoder on a 220 V drive.
// Parameters not listed here are 0.
constexpr NumberDefault kNumberDefaults[] = {
    {2, 2, 10},        {3, 3, 380},                          // regeneration duty %, level V
    {100, 100, 400},   {101, 101, 200},   {102, 102, 4000},  // speed and position loop gains
    {103, 103, 400},   {104, 104, 200},   {105, 105, 4000},
    {108, 108, 100},   {110, 110, 200},   {111, 111, 10},
    {202, 202, 1},     {203, 206, 100},                     // gear 100:1 on the pulse input
    {211, 211, 2500},                                       // encoder output pulses
    {304, 304, 100},   {305, 305, 200},   {306, 306, 500},  // internal speeds
    {307, 307, 1000},  {308, 308, -100},  {309, 309, -500},
    {310, 310, -1000}, {311, 311, 3000},  {312, 327, 200},  // linear accel and decel times
    {338, 338, 10},    {340, 340, 100},   {402, 402, 3000},
    {406, 406, 3000},  {407, 407, -3000},  // torque and speed limits
    {409, 409, 1000},  {412, 412, 1000},  {501, 501, 1000},
    {503, 503, 1000},  {505, 505, 1000},  // analog inputs: 10 V full scale
    {507, 507, 10000}, {508, 508, 100},   {510, 510, 100},
    {517, 517, 30},    {519, 519, 30},    {520, 520, 10},  // brake, zero speed, in position
    {521, 521, 100},   {522, 522, 100},   {523, 523, 50},
    {524, 524, 20000}, {604, 604, 100},   {605, 605, 20},
    {607, 607, 1000},  // tool magazine and homing
    {609, 609, 24},    {611, 611, 10000}, {620, 621, 1},
    {623, 623, 1},     {624, 624, 100},   {627, 627, 100},
    {629, 629, 100},   {631, 631, 8192},  {632, 632, 341},
    {707, 707, 14000}, {708, 708, 100},   {709, 709, 5000},  // pressure and flow
    {718, 725, 100},   {726, 726, 50},    {727, 734, 1000},
    {735, 742, 1000},  {743, 744, 10},    {745, 745, 100},
    {748, 748, 10},    {903, 903, 8},  // motor
    {905, 905, 2500},  {906, 906, 300},   {910, 910, 100},
    {911, 911, 60},    {912, 912, 130},   {914, 915, 300},
    {916, 916, 10},    {917, 917, 380},   {918, 918, 410},  // bus protection
    {919, 919, 200},   {920, 920, 3600},  {921, 921, 10000},
    {922, 922, 50},    {923, 923, 10000},  // current loop
    {924, 924, 50},    {925, 926, 100},   {934, 935, 300},
    {940, 941, 3000},  {947, 947, 100},   {953, 953, 100},
    {954, 954, 1},     {956, 956, 100},  // test outputs
    {957, 957, 2},     {959, 959, 100},   {960, 960, 3},
    {962, 962, 100},   {963, 963, 2},     {964, 964, 30},
    {965, 965, 1000},  {966, 966, 100},   {967, 967, 1000},
    {974, 974, 10},    {975, 976, 100},   {978, 978, 1000},
    {979, 980, 3100},  {982, 982, 1},     {983, 983, 500},
    {985, 985, 1000},  {986, 987, 100},   {988, 988, 1},
};

// What the drive says of itself besides its model: software version 1.06, and a motor turning at
// most 3000 RPM.
constexpr std::uint16_t kSoftwareVersion = 0x0106;
constexpr std::uint16_t kMaxSpeedRpm = 3000;

constexpr TextDefault kTextDefaults[] = {
    {525, "0011"}, {526, "0021"}, {527, "0031"}, {528, "0041"}, {529, "0051"},  // inputs 1 to 10
    {530, "0061"}, {531, "0071"}, {532, "0081"}, {533, "0091"}, {534, "00A1"},
    {535, "0011"}, {536, "0021"}, {537, "0031"}, {538, "0041"}, {539, "0051"},  // outputs 1 to 5
    {902, "0100"},
};

}  // namespace

std::string DefaultValueText(std::uint16_t number) {
  if (!HasSlot(number)) return "None";
  if (number == kModelParameter) return std::string(kDefaultModelText);
  if (number == kSoftwareVersionParameter) return ValueTextFromNumber(kSoftwareVersion);
  if (number == kMaxSpeedParameter) return ValueTextFromNumber(kMaxSpeedRpm);
  const auto text =
      std::find_if(std::begin(kTextDefaults), std::end(kTextDefaults),
                   [number](const TextDefault& entry) { return entry.number == number; });
  if (text != std::end(kTextDefaults)) return std::string(text->text);
  const auto run = std::find_if(std::begin(kNumberDefaults), std::end(kNumberDefaults),
                                [number](const NumberDefault& entry) {
                                  return entry.first <= number && number <= entry.last;
                                });
  if (run == std::end(kNumberDefaults)) return "0000";
  return ValueTextFromNumber(static_cast<std::uint16_t>(run->value));
}

}  // namespace qalt
