// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace qalt {

struct SharedState;
class TabControl;

// The tab bar above the grid seen as the drive model's sheets, or as the monitor pages while the
// monitor runs. The commands choose tabs through it; none of them holds the tab bar itself.
class SheetTabBar {
 public:
  // `state` gives the drive model whose sheets the tabs show.
  SheetTabBar(TabControl& tabs, const SharedState& state);

  // The tabs of the drive model's sheets.
  void ShowSheetsOfModel();
  // Other captions, one tab each: the monitor pages.
  void ShowCaptions(const QStringList& captions);
  // The sheet behind the selected tab; kNoSheet when none is selected.
  std::uint16_t SheetOfTab() const;
  // Selects the tab of `sheet` among the model's, quietly; the selection stays when the model
  // has no such sheet.
  void SelectSheet(std::uint16_t sheet);
  int SelectedTab() const;
  // Selects a tab quietly: no read follows.
  void SelectTab(int index);
  QString SelectedCaption() const;
  // As a click on the selected tab: its sheet is read.
  void ChooseSelected();
  bool Shown() const;
  void SetShown(bool shown);
  // The tab bar is on screen with at least one tab.
  bool ShowsTabs() const;

 private:
  TabControl& tabs_;
  const SharedState& state_;
};

}  // namespace qalt
