// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <cstdint>
#include <span>

#include "catalogue/catalogue.h"
#include "support/gui_rig.h"

namespace qalt::test {

// The grid row of a parameter on its sheet; -1 when the sheet does not show it.
inline int RowOf(std::uint16_t number) {
  const std::span<const CatalogueRow> rows = SheetRows(number / 100);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].number == number) return static_cast<int>(i) + 1;
  }
  return -1;
}

// Shows the sheet of a parameter as a click on its tab does, every sheet reachable as in a
// build that shows them all.
inline void ShowSheetOf(GuiRig& rig, std::uint16_t number) {
  if (rig.context.State.DriveModel != 0) {
    rig.context.State.DriveModel = 0;
    rig.MainForm.ApplyTabLayout();
  }
  QTabBar* tabs = rig.MainForm.ParaTabControl()->Tabs();
  if (tabs->currentIndex() != number / 100) {
    tabs->setCurrentIndex(number / 100);
  } else {
    rig.MainForm.ParaTabControl()->Changed();
  }
}

// The in-place editor open on the grid's current cell, if any.
inline QLineEdit* OpenEditor(GuiRig& rig) {
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
}

// Selects a parameter's Value cell and opens its editor with Enter, as a user does.
inline QLineEdit* StartEntry(GuiRig& rig, std::uint16_t number) {
  StringGrid* grid = rig.MainForm.grdPnxxxSheet();
  grid->setCurrentCell(RowOf(number), 3);
  QTest::keyClick(grid, Qt::Key_Return);
  return OpenEditor(rig);
}

// Types `keys` over a parameter's Value and confirms with Enter, as a user does; false when no
// editor opened.
inline bool EnterValue(GuiRig& rig, std::uint16_t number, const QString& keys) {
  QLineEdit* editor = StartEntry(rig, number);
  if (!editor) return false;
  editor->selectAll();
  QTest::keyClicks(editor, keys);
  QTest::keyClick(editor, Qt::Key_Return);
  return true;
}

}  // namespace qalt::test
