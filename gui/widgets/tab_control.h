// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace qalt {

// A row of tabs over one shared page: the tabs choose what the page shows. Only a change the
// user makes raises Changed; tabs and the selection set from code raise nothing.
class TabControl : public QWidget {
  Q_OBJECT

 public:
  explicit TabControl(QWidget* parent = nullptr);

  QTabBar* Tabs() const { return tabs_; }
  // The widget that fills the area below the tabs.
  void SetPage(QWidget* page);

  void SetTabs(const QStringList& captions);
  QStringList TabCaptions() const;
  // -1 when no tab is selected.
  int TabIndex() const { return tabs_->currentIndex(); }
  void SetTabIndex(int index);

 signals:
  void Changed();

 private:
  QTabBar* tabs_;
};

}  // namespace qalt
