// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sheets/sheet_tab_bar.h"

#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/drive_model.h"
#include "core/shared_state.h"
#include "gui/widgets/tab_control.h"

namespace qalt {

// Translates between tab positions and sheets through the drive model in the shared state, which
// is read anew at each call, so no list of sheets is kept here. The tabs themselves hold only
// captions. A position therefore names the right sheet only while the tabs were last filled by
// ShowSheetsOfModel for the model now in the state.
SheetTabBar::SheetTabBar(TabControl& tabs, const SharedState& state) : tabs_(tabs), state_(state) {}

void SheetTabBar::ShowSheetsOfModel() {
  QStringList captions;
  for (const int sheet : SheetsOfModel(state_.DriveModel)) {
    captions << QString::fromStdString(SheetCaption(sheet));
  }
  tabs_.SetTabs(captions);
}

void SheetTabBar::ShowCaptions(const QStringList& captions) {
  tabs_.SetTabs(captions);
}

std::uint16_t SheetTabBar::SheetOfTab() const {
  return qalt::SheetOfTab(state_.DriveModel, tabs_.TabIndex());
}

void SheetTabBar::SelectSheet(std::uint16_t sheet) {
  const std::vector<int> sheets = SheetsOfModel(state_.DriveModel);
  // The tab's position is the index in the list: with sheets 3, 7 and 9, sheet 7 selects tab 1.
  for (std::size_t tab = 0; tab < sheets.size(); ++tab) {
    if (sheets[tab] == sheet) tabs_.SetTabIndex(static_cast<int>(tab));
  }
}

int SheetTabBar::SelectedTab() const {
  return tabs_.TabIndex();
}

void SheetTabBar::SelectTab(int index) {
  tabs_.SetTabIndex(index);
}

QString SheetTabBar::SelectedCaption() const {
  return tabs_.Tabs()->tabText(tabs_.TabIndex());
}

void SheetTabBar::ChooseSelected() {
  // Emitted on the tab control's behalf, because the selection itself does not move.
  emit tabs_.Changed();
}

bool SheetTabBar::Shown() const {
  return tabs_.isVisible();
}

void SheetTabBar::SetShown(bool shown) {
  tabs_.setVisible(shown);
}

bool SheetTabBar::ShowsTabs() const {
  return tabs_.isVisible() && tabs_.Tabs()->count() > 0;
}

}  // namespace qalt
