// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace qalt::test {

// One thing a user does in the window, or one thing that happens to the drive behind the port.
// Its arguments are plain numbers, so that a run is written down one action a line and read back
// in a test's table. With `inWait` it happens inside the first wait of the program during the
// action after it (a click while a sheet is read, a cable pulled during an upload) or inside the
// file chooser that action opens (a drive swapped while the user picks a file), or right after
// that action when it had neither.
struct Action {
  enum class Kind {
    // The user, through the window.
    Tab,                // a: the tab's place, modulo the tabs shown
    ParameterSettings,  // Parameter > Settings
    Cell,               // a: the row's place, modulo the rows; selects its Value cell
    Type,               // a: the number typed; opens the editor with Enter first if none is open
    Enter,              // Enter: confirms an open entry, or opens the editor
    Escape,             // Escape in the editor or the grid
    ReadAgain,          // F5, Parameter > Read sheet again
    Undo,               // Edit > Undo
    Redo,               // Edit > Redo
    OpenWhole,          // File > Open of a whole file; a: the seed of its values
    OpenOne,            // File > Open of a one-record file; a: playground parameter, b: value seed
    Save,               // File > Save
    Compare,            // File > Compare with File...; a: the seed of the compared file
    WriteSelected,      // a: the filter, b: the rows checked, as bits
    Connect,      // File > Connect... and OK; a: 0 the machine's port, 1 the other port, 2 Cancel
    FindDrive,    // File > Connect... and Find drive; a: 0 Cancel, else the a-th drive offered
    Disconnect,   // File > Disconnect
    Language,     // View > Language; a: 0 English, 1 Chinese
    Monitor,      // Monitor > Online Monitor
    MonitorTick,  // one tick of the monitor's timer, if it runs
    EditFile,     // File > Edit File... of a whole file, one entry, closed unsaved; a: seed
    // The drive behind the machine's port.
    Pull,       // the cable pulled; a: the drive that answers when it is plugged back
    Reconnect,  // the program's next attempt to reconnect
    Swap,       // pulled and plugged back at once, drive a answering
    Latency,    // a: milliseconds added before every reply of the drive there
    Drop,       // a: every a-th reply lost (0: none)
    Garble,     // a: every a-th read reply garbled (0: none)
    Refuse,     // a: playground parameter whose writes the drive refuses; negative: none
    Panel,      // a: playground parameter set at the drive's own keypad, b: value seed
  };

  Kind kind = Kind::Enter;
  int a = 0;
  int b = 0;
  bool inWait = false;

  bool operator==(const Action&) const = default;
};

// "tab 3", "wait cell 5", "panel 2 77": the name, the arguments it has, "wait " before.
std::string ToText(const Action& action);
std::optional<Action> ParseAction(const std::string& text);
// Throws std::invalid_argument on a line that is no action.
std::vector<Action> ParseActions(const std::vector<std::string>& lines);

// Whether the action happens to the drive behind the port rather than being the user's.
bool IsDriveEvent(const Action& action);

// The kind of an action by its name ("garble"), if there is one.
std::optional<Action::Kind> KindNamed(const std::string& name);

// A seeded random user: `count` actions, weighted towards what users do most, none of the
// kinds in `leftOut` (to look past a fault found already).
std::vector<Action> RandomActions(std::mt19937& random, int count, int drives,
                                  const std::set<Action::Kind>& leftOut = {});

}  // namespace qalt::test
