// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#ifndef QALT_DISPLAY_LANGUAGE
#define QALT_DISPLAY_LANGUAGE 1
#endif

namespace qalt {

// The flags and codes that several commands share. One instance, owned by the application and
// handed to each part that needs it; nothing here is global.
struct SharedState {
  // Whether the sheets or the monitor are at work (a read names its letter itself: DriveLink's
  // ReadParameter or ReadMonitorItem). Parameter mode is ParameterMode 1 with MonitorMode 0;
  // monitor mode the reverse. The two are always set together, through the two helpers below.
  std::uint8_t ParameterMode = 1;
  std::uint8_t MonitorMode = 0;
  // Set by a read exchange for its whole length, so that a monitor tick never starts a second one.
  std::uint8_t ReadInProgress = 0;
  // 1: the drive answered the probe; 0: no link confirmed; -1: the last probe got no answer.
  std::int16_t LinkState = 0;
  std::int16_t ProbeFailures = 0;
  // Drive model code, as kDriveModels (catalogue/drive_model.h) tells it from Pn000.
  std::uint16_t DriveModel = 0;
  // The language of the sheet texts: 0 English, 1 Chinese. It starts as the program was built
  // (qaltctl's sheet language); the window sets it to the window language and switches it with
  // View > Language.
  std::int32_t DisplayLanguage = QALT_DISPLAY_LANGUAGE;

  bool InParameterMode() const { return ParameterMode == 1 && MonitorMode == 0; }
  void EnterParameterMode() {
    ParameterMode = 1;
    MonitorMode = 0;
  }
  void EnterMonitorMode() {
    ParameterMode = 0;
    MonitorMode = 1;
  }
};

}  // namespace qalt
