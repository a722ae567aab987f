// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/widgets/tab_control.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace qalt {

// Stacks the tab bar above one page in a vertical layout without margins and passes the bar's
// currentChanged on as Changed. SetTabs and SetTabIndex block the bar's signals while they work.
// SetPage casts the layout built here, so it must stay a QVBoxLayout.
TabControl::TabControl(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
  tabs_->setExpanding(false);
  tabs_->setDrawBase(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tabs_);
  connect(tabs_, &QTabBar::currentChanged, this, &TabControl::Changed);
}

void TabControl::SetPage(QWidget* page) {
  page->setParent(this);
  static_cast<QVBoxLayout*>(layout())->addWidget(page, 1);
}

void TabControl::SetTabs(const QStringList& captions) {
  // Adding the first tab to an empty bar selects it, which would otherwise raise Changed.
  const QSignalBlocker quiet(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (const QString& caption : captions) tabs_->addTab(caption);
}

QStringList TabControl::TabCaptions() const {
  QStringList captions;
  for (int i = 0; i < tabs_->count(); ++i) captions << tabs_->tabText(i);
  return captions;
}

void TabControl::SetTabIndex(int index) {
  const QSignalBlocker quiet(tabs_);
  tabs_->setCurrentIndex(index);
}

}  // namespace qalt
