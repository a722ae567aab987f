#pragma once

#include <QStringList>

#include "app/app_context.h"
#include "app/clock.h"
#include "app/main_form.h"
#include "app/qt_event_pump.h"
#include "link/comm_form.h"
#include "link/port_factory.h"
#include "support/scripted_dialogs.h"
#include "support/sim_process.h"

namespace qalt::test {

// The program as a user runs it, in real time, with qalt-drive-sim's device path typed into the
// Connect dialog and OK pressed: the whole serial stack between window and drive.
struct PtyGuiRig {
  explicit PtyGuiRig(const QStringList& simOptions = {}) : sim(simOptions) {
    form.CommForm->ComboBox1->setEditText(sim.DevicePath());
    form.CommForm->btnConnect->click();
  }

  SimProcess sim;
  SteadyClock clock;
  ScriptedDialogs dialogs;
  AppContext context{clock, MakePortFactory(clock), QtEventPump()};
  TMainForm form{context, dialogs};
};

}  // namespace qalt::test
