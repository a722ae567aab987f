// SPDX-License-Identifier: GPL-3.0-or-later
#include "random_user/action.h"

#include <array>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace qalt::test {
namespace {

// Draws the actions of a seeded random user and turns actions into lines of text and back. The
// table kKinds steers all of it: its names and argument counts set what ToText writes and
// ParseAction accepts, and its weights set how often RandomAction picks a kind. A new kind
// therefore needs a row there, and a case in RandomAction if its arguments are to vary. Every draw
// comes from the one generator the caller passes, so an added, removed or reordered draw changes
// the run that a seed gives.
struct KindInfo {
  Action::Kind kind;
  std::string_view name;
  int arguments;
  int weight;  // how often a random user does it
};

using K = Action::Kind;
// The weights add up to 105, so Enter, with 14, is about one action in eight. A name must be a
// single word other than "wait", since ParseAction reads word by word and takes "wait" as the
// prefix.
constexpr std::array<KindInfo, 29> kKinds = {{
    {K::Tab, "tab", 1, 10},
    {K::ParameterSettings, "settings", 0, 2},
    {K::Cell, "cell", 1, 14},
    {K::Type, "type", 1, 12},
    {K::Enter, "enter", 0, 14},
    {K::Escape, "escape", 0, 2},
    {K::ReadAgain, "f5", 0, 3},
    {K::Undo, "undo", 0, 5},
    {K::Redo, "redo", 0, 3},
    {K::OpenWhole, "open-whole", 1, 2},
    {K::OpenOne, "open-one", 2, 3},
    {K::Save, "save", 0, 1},
    {K::Compare, "compare", 1, 2},
    {K::WriteSelected, "write-selected", 2, 3},
    {K::Connect, "connect", 1, 2},
    {K::FindDrive, "find-drive", 1, 1},
    {K::Disconnect, "disconnect", 0, 1},
    {K::Language, "language", 1, 1},
    {K::Monitor, "monitor", 0, 2},
    {K::MonitorTick, "monitor-tick", 0, 2},
    {K::EditFile, "edit-file", 1, 1},
    {K::Pull, "pull", 1, 3},
    {K::Reconnect, "reconnect", 0, 4},
    {K::Swap, "swap", 1, 3},
    {K::Latency, "latency", 1, 1},
    {K::Drop, "drop", 1, 1},
    {K::Garble, "garble", 1, 1},
    {K::Refuse, "refuse", 1, 3},
    {K::Panel, "panel", 2, 3},
}};

const KindInfo& InfoOf(Action::Kind kind) {
  for (const KindInfo& info : kKinds) {
    if (info.kind == kind) return info;
  }
  return kKinds.front();
}

// Both bounds can be drawn, and low must not be above high. The standard leaves the distribution's
// method open, so another standard library may give other numbers for the same seed.
int Uniform(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// The number a user types: mostly small, sometimes large, now and then out of any range.
int TypedNumber(std::mt19937& random) {
  // Each range is equally likely; the last goes past 65535, the most that 16 bits hold.
  switch (Uniform(random, 0, 3)) {
    case 0:
      return Uniform(random, 0, 9);
    case 1:
      return Uniform(random, 10, 300);
    case 2:
      return Uniform(random, 300, 3000);
    default:
      return Uniform(random, 3000, 70000);
  }
}

Action RandomAction(std::mt19937& random, int drives, const std::set<Action::Kind>& leftOut) {
  const auto weight = [&leftOut](const KindInfo& info) {
    return leftOut.count(info.kind) != 0 ? 0 : info.weight;
  };
  int total = 0;
  for (const KindInfo& info : kKinds) total += weight(info);
  // At least one kind must keep a weight, or the upper bound falls below 0. The loop below walks
  // the table taking weights off: a pick of 11 passes tab (10), leaves 1, and stops at settings
  // (2). A kind left out weighs 0 and can't stop it.
  int pick = Uniform(random, 0, total - 1);
  const KindInfo* chosen = &kKinds.front();
  for (const KindInfo& info : kKinds) {
    if (pick < weight(info)) {
      chosen = &info;
      break;
    }
    pick -= weight(info);
  }
  Action action;
  action.kind = chosen->kind;
  switch (action.kind) {
    case K::Tab:
      action.a = Uniform(random, 0, 8);
      break;
    case K::Cell:
      action.a = Uniform(random, 0, 40);
      break;
    case K::Type:
      action.a = TypedNumber(random);
      break;
    case K::OpenWhole:
    case K::Compare:
    case K::EditFile:
      action.a = Uniform(random, 0, 999);
      break;
    case K::OpenOne:
    case K::Panel:
      action.a = Uniform(random, 0, 99);
      action.b = Uniform(random, 0, 999);
      break;
    case K::WriteSelected:
      action.a = Uniform(random, 0, 5);
      // Bits for the first eight rows; starting at 1 means at least one is set.
      action.b = Uniform(random, 1, 255);
      break;
    case K::Connect:
    case K::FindDrive:
      action.a = Uniform(random, 0, 2);
      break;
    case K::Language:
      action.a = Uniform(random, 0, 1);
      break;
    case K::Pull:
    case K::Swap:
      // Needs at least one drive.
      action.a = Uniform(random, 0, drives - 1);
      break;
    case K::Latency:
      // One time in four the delay is taken away again, so that a run does not stay slow.
      action.a = Uniform(random, 0, 3) == 0 ? 0 : Uniform(random, 1, 400);
      break;
    case K::Drop:
    case K::Garble:
      // 1 is never drawn, as it would hit every reply.
      action.a = Uniform(random, 0, 2) == 0 ? 0 : Uniform(random, 2, 12);
      break;
    case K::Refuse:
      action.a = Uniform(random, 0, 2) == 0 ? -1 : Uniform(random, 0, 99);
      break;
    default:
      break;
  }
  // A click or a drive's event inside a job: the ones that make sense while a job runs.
  const bool mayWait =
      action.kind == K::Cell || action.kind == K::Type || action.kind == K::Enter ||
      action.kind == K::Tab || action.kind == K::Undo || action.kind == K::OpenOne ||
      action.kind == K::Pull || action.kind == K::Swap || action.kind == K::Panel ||
      action.kind == K::Refuse || action.kind == K::WriteSelected || action.kind == K::Disconnect ||
      action.kind == K::Escape || action.kind == K::Language || action.kind == K::Reconnect;
  // The number is drawn only for kinds that may wait, so a change to the list above also shifts
  // the later actions of a seed.
  action.inWait = mayWait && Uniform(random, 0, 5) == 0;
  return action;
}

}  // namespace

std::string ToText(const Action& action) {
  const KindInfo& info = InfoOf(action.kind);
  std::string text = action.inWait ? "wait " : "";
  text += info.name;
  if (info.arguments >= 1) text += " " + std::to_string(action.a);
  if (info.arguments >= 2) text += " " + std::to_string(action.b);
  return text;
}

std::optional<Action> ParseAction(const std::string& text) {
  std::istringstream words(text);
  std::string name;
  words >> name;
  Action action;
  if (name == "wait") {
    action.inWait = true;
    // After a lone "wait" the name stays "wait", which no row has, so the line is refused.
    words >> name;
  }
  for (const KindInfo& info : kKinds) {
    if (info.name != name) continue;
    action.kind = info.kind;
    if (info.arguments >= 1 && !(words >> action.a)) return std::nullopt;
    if (info.arguments >= 2 && !(words >> action.b)) return std::nullopt;
    // A word too many refuses the line: "tab 3 4" is no action, nor is "enter 1".
    std::string rest;
    if (words >> rest) return std::nullopt;
    return action;
  }
  return std::nullopt;
}

std::vector<Action> ParseActions(const std::vector<std::string>& lines) {
  std::vector<Action> actions;
  for (const std::string& line : lines) {
    const std::optional<Action> action = ParseAction(line);
    // The first bad line ends the reading, and a blank line counts as one.
    if (!action) throw std::invalid_argument("not an action: " + line);
    actions.push_back(*action);
  }
  return actions;
}

std::optional<Action::Kind> KindNamed(const std::string& name) {
  for (const KindInfo& info : kKinds) {
    if (info.name == name) return info.kind;
  }
  return std::nullopt;
}

// ActionPlayer asks this while a file chooser is open, when only drive events may happen.
// Disconnect is not one: the user picks it in the menu.
bool IsDriveEvent(const Action& action) {
  switch (action.kind) {
    case K::Pull:
    case K::Reconnect:
    case K::Swap:
    case K::Latency:
    case K::Drop:
    case K::Garble:
    case K::Refuse:
    case K::Panel:
      return true;
    default:
      return false;
  }
}

std::vector<Action> RandomActions(std::mt19937& random, int count, int drives,
                                  const std::set<Action::Kind>& leftOut) {
  std::vector<Action> actions;
  // The count must not be negative: the cast would make it a huge size.
  actions.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) actions.push_back(RandomAction(random, drives, leftOut));
  return actions;
}

}  // namespace qalt::test
