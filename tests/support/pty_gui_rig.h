// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTest>

#include "context/app_context.h"
#include "core/clock.h"
#include "gui/app/main_form.h"
#include "gui/connection/comm_form.h"
#include "serial/port_factory.h"
#include "support/preferences_folder.h"
#include "support/scripted_dialogs.h"
#include "support/sim_process.h"

namespace qalt::test {

// The program as a user runs it, in real time, with qalt-drive-sim's device path typed into the
// Connect dialog and OK pressed: the whole serial stack between window and drive, with the
// drive session on its own thread. Connected() waits until the drive answered.
struct PtyGuiRig {
  explicit PtyGuiRig(const QStringList& simOptions = {}) : sim(simOptions) {
    form.CommForm()->ComboBox1->setEditText(sim.DevicePath());
    form.CommForm()->btnConnect->click();
  }

  // Lets the window thread's events run until the session is idle again, or `limitMs` passed.
  bool WaitUntilIdle(int limitMs = 10000) {
    return QTest::qWaitFor([this] { return !form.Session().Busy(); }, limitMs);
  }

  PreferencesFolder preferences;
  SimProcess sim;
  SteadyClock clock;
  ScriptedDialogs dialogs;
  AppContext context{clock, MakePortFactory(clock)};
  TMainForm form{context, dialogs};
};

}  // namespace qalt::test
