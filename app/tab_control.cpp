/*
 * Stacks a tab bar over one page, which takes the remaining height; SetPage relies on the vertical
 * layout the constructor installs.
 */
#include "app/tab_control.h"

#include <QVBoxLayout>

namespace qalt {

TabControl::TabControl(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tabs_);
}

void TabControl::SetPage(QWidget* page) {
  page->setParent(this);
  static_cast<QVBoxLayout*>(layout())->addWidget(page, 1);
}

}  // namespace qalt
