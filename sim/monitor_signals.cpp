// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/monitor_signals.h"

#include <array>
#include <cmath>

#include "values/parameter_number.h"

namespace qalt {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One stretch of the speed profile, speed moving linearly from `fromRpm` to `toRpm`.
struct SpeedSegment {
  double seconds;
  double fromRpm;
  double toRpm;
};

// Up, cruise, reverse, cruise, stop: the net travel of a cycle is zero, so positions stay
// bounded however long the drive runs.
constexpr std::array<SpeedSegment, 5> kSpeedProfile = {{
    {1.0, 0.0, 1500.0},
    {3.0, 1500.0, 1500.0},
    {2.0, 1500.0, -1500.0},
    {3.0, -1500.0, -1500.0},
    {1.0, -1500.0, 0.0},
}};
constexpr double kCycleSeconds = 10.0;
// Centres the feedback on zero: the cycle travels 0 to +100 revolutions and back.
constexpr std::int32_t kPositionOffset = -500000;

struct Motion {
  double speedRpm = 0.0;
  double accelRpmPerSecond = 0.0;
  double revolutions = 0.0;
};

Motion MotionAt(double seconds) {
  double t = std::fmod(seconds, kCycleSeconds);
  Motion motion;
  for (const SpeedSegment& segment : kSpeedProfile) {
    const double accel = (segment.toRpm - segment.fromRpm) / segment.seconds;
    const double span = std::min(t, segment.seconds);
    motion.speedRpm = segment.fromRpm + accel * span;
    motion.accelRpmPerSecond = accel;
    motion.revolutions += (segment.fromRpm + motion.speedRpm) / 2.0 * span / 60.0;
    if (t <= segment.seconds) break;
    t -= segment.seconds;
  }
  return motion;
}

std::uint16_t Word(long value) {
  return static_cast<std::uint16_t>(value & 0xFFFF);
}
std::uint16_t HighWord(std::int32_t value) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16);
}
std::uint16_t LowWord(std::int32_t value) {
  return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFF);
}

// Everything the monitor items show at one moment, in their own units.
struct DriveState {
  long speedRpm;
  long currentDeciAmps;
  std::int32_t feedback;
  std::int32_t error;
  double seconds;
  bool regenerating;
};

DriveState StateAt(double seconds) {
  const Motion motion = MotionAt(seconds);
  DriveState state{};
  state.seconds = seconds;
  state.speedRpm = std::lround(motion.speedRpm);
  // Torque for the inertia while accelerating, friction while turning, and some ripple.
  const double current = 35.0 * motion.accelRpmPerSecond / 1500.0 +
                         10.0 * motion.speedRpm / 1500.0 +
                         2.0 * std::sin(2.0 * kPi * 7.0 * seconds);
  state.currentDeciAmps = std::lround(current);
  state.feedback =
      static_cast<std::int32_t>(std::lround(motion.revolutions * kEncoderPulsesPerRevolution)) +
      kPositionOffset;
  state.error = static_cast<std::int32_t>(std::lround(motion.speedRpm / 30.0));
  state.regenerating = motion.speedRpm * motion.accelRpmPerSecond < 0.0;
  return state;
}

long EncoderPulse(std::int32_t feedback) {
  const long pulse = feedback % kEncoderPulsesPerRevolution;
  return pulse < 0 ? pulse + kEncoderPulsesPerRevolution : pulse;
}

// Inputs, outputs, alarm, heatsink temperature, regeneration load, peak load, reserved.
constexpr std::array<std::uint16_t, 7> kSteadyWords = {0x0001, 0x0002, 0, 35, 0, 150, 0};

}  // namespace

std::optional<std::uint16_t> MonitorWord(int item, std::chrono::microseconds elapsed) {
  if (item < 0 || item >= kMonitorItemCount) return std::nullopt;
  const DriveState s = StateAt(std::chrono::duration<double>(elapsed).count());
  const std::int32_t commandWithGear = s.feedback + s.error;
  const std::int32_t commandWithoutGear = commandWithGear / kCommandGear;
  switch (item) {
    case 0:
      return Word(s.speedRpm);
    case 1:
      return Word(s.currentDeciAmps);
    case 2:
      return Word(s.speedRpm / 3);  // 10 V for 3000 RPM
    case 3:
      return Word(s.currentDeciAmps * 10);
    case 4:
      return HighWord(s.feedback);
    case 5:
      return LowWord(s.feedback);
    case 6:
      return HighWord(commandWithoutGear);
    case 7:
      return LowWord(commandWithoutGear);
    case 8:
      return HighWord(commandWithGear);
    case 9:
      return LowWord(commandWithGear);
    case 10:
      return Word(std::lround(static_cast<double>(s.speedRpm) * kEncoderPulsesPerRevolution /
                              kCommandGear / 60.0 * 10.0));
    case 11:
      return Word(s.error);
    case 12:
      return Word(std::labs(s.currentDeciAmps) * 100 / 30);  // rated current 3 A
    case 13:
      return Word(EncoderPulse(s.feedback));
    case 14:
      return Word(310 + (s.regenerating ? 12 : 0) +
                  std::lround(std::sin(2.0 * kPi * 100.0 * s.seconds)));
    case 15:
      return Word(EncoderPulse(s.feedback) * kMotorPolePairs % kEncoderPulsesPerRevolution * 3600 /
                  kEncoderPulsesPerRevolution);
    default:
      return kSteadyWords[static_cast<std::size_t>(item - 16)];
  }
}

}  // namespace qalt
