#pragma once

#include <QTabBar>
#include <QWidget>

namespace qalt {

// A row of tabs over one shared page: the tabs choose what the page shows.
class TabControl : public QWidget {
  Q_OBJECT

 public:
  explicit TabControl(QWidget* parent = nullptr);

  QTabBar* Tabs() const { return tabs_; }
  // The widget that fills the area below the tabs.
  void SetPage(QWidget* page);

 private:
  QTabBar* tabs_;
};

}  // namespace qalt
