// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace qalt {

// The live quantities of the simulated drive: a motor running a repeating trapezoid between
// -1500 and 1500 RPM, seen through the monitor items 0 to 22. Each item is one 16-bit word,
// signed values as two's complement; 32-bit positions are split into a high and a low item.
//
//   0 speed RPM            1 current 0.1 A          2 speed command 0.01 V
//   3 torque command 0.01 V  4/5 position feedback  6/7 position command without gear
//   8/9 position command with gear  10 command frequency 0.1 Hz  11 position error
//   12 load %   13 encoder pulse 0..9999   14 bus voltage V   15 electrical angle 0.1 degree
//   16..22 steady status words
inline constexpr int kEncoderPulsesPerRevolution = 10000;
inline constexpr int kMotorPolePairs = 4;
// Command pulses on the pulse input are multiplied by this electronic gear.
inline constexpr int kCommandGear = 100;

// The word of a monitor item `elapsed` after the drive started; nothing for an item the drive
// does not have.
std::optional<std::uint16_t> MonitorWord(int item, std::chrono::microseconds elapsed);

}  // namespace qalt
