// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editing/find_commands.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>

#include "catalogue/drive_model.h"
#include "core/shared_state.h"
#include "gui/sheets/sheet_tab_bar.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/user_dialogs.h"
#include "serial/drive_session.h"
#include "values/parameter_number.h"

namespace qalt {

// Steps through the parameter rows that match the field's text, one per Enter. FindNext keeps the
// matches and its position in them; GoTo selects the row at once or switches the tab and leaves
// the selection to a job that waits for the session to be idle. Hiding the bar keeps the search,
// so Enter on the same text later goes on from the next match.
FindCommands::FindCommands(const Services& services, FindCommandsHost& form)
    : services_(services),
      form_(form),
      bar_(new QToolBar),
      label_(new QLabel),
      field_(new QLineEdit),
      note_(new QLabel) {
  bar_->setObjectName("FindBar");
  bar_->setMovable(false);
  bar_->addWidget(label_);
  field_->setObjectName("FindField");
  field_->setMaximumWidth(320);
  bar_->addWidget(field_);
  note_->setObjectName("FindNote");
  note_->setContentsMargins(8, 0, 0, 0);
  bar_->addWidget(note_);
  bar_->setVisible(false);
  Retranslate();
  form_.AddFindBar(bar_);
  QObject::connect(field_, &QLineEdit::returnPressed, services_.window,
                   Guarded(services_.dialogs, services_.window, [this] { FindNext(); }));
  // Works only while the field itself has the focus, so Escape pressed in the grid does not close
  // the bar.
  auto* close =
      new QShortcut(QKeySequence(Qt::Key_Escape), field_, nullptr, nullptr, Qt::WidgetShortcut);
  QObject::connect(close, &QShortcut::activated, bar_, [this] {
    bar_->hide();
    form_.FocusGrid();
  });
}

void FindCommands::Retranslate() {
  bar_->setWindowTitle(tr("Find"));
  label_->setText(tr("Find: "));
  field_->setPlaceholderText(tr("Pn312, or part of a description"));
}

void FindCommands::Open() {
  bar_->show();
  field_->setFocus();
  field_->selectAll();
}

void FindCommands::FindNext() {
  if (!services_.state.InParameterMode() || !form_.Tabs().ShowsTabs()) {
    Say(tr("Parameter > Settings shows the sheets to search."));
    return;
  }
  const std::uint16_t model = services_.state.DriveModel;
  // The model decides which sheets are searched, so a change of it makes the old matches stale
  // even under the same text.
  if (field_->text() != query_ || model != model_) {
    query_ = field_->text();
    model_ = model;
    search_ = SearchParameters(query_.toStdString(), SheetsOfModel(model));
    next_ = 0;
  }
  if (search_.matches.empty()) {
    Say(CoreText(search_.notFound));
    return;
  }
  const SheetPlace place = search_.matches[next_];
  // Wraps after the last match: with three, next_ runs 0, 1, 2, 0. The return above keeps the
  // divisor from being zero.
  next_ = (next_ + 1) % search_.matches.size();
  note_->clear();
  GoTo(place);
}

void FindCommands::GoTo(const SheetPlace& place) {
  // After a failed read the tab and the grid can differ, so both must match to skip the read.
  if (form_.ShownSheet() == place.sheet && form_.Tabs().SheetOfTab() == place.sheet) {
    Select(place);
    return;
  }
  waiting_ = place;
  form_.Tabs().SelectSheet(place.sheet);
  // As a click on the tab: read now, after the running job, or refused without a drive.
  form_.Tabs().ChooseSelected();
  services_.session.WhenIdle("find", [this] {
    // If the grid still shows another sheet, the same row there would be a different parameter.
    if (form_.ShownSheet() == waiting_.sheet) Select(waiting_);
  });
}

void FindCommands::SelectIfShown(std::uint16_t number) {
  // The hundreds give the sheet: 312 / 100 is 3.
  if (form_.ShownSheet() != number / 100) return;
  const std::vector<int> shown = {form_.ShownSheet()};
  const ParameterSearch search = SearchParameters(ParameterName(number), shown);
  if (!search.matches.empty()) Select(search.matches.front());
}

void FindCommands::Select(const SheetPlace& place) {
  form_.SelectValueCell(place.row);
}

void FindCommands::Say(const QString& text) {
  QApplication::beep();
  note_->setText(text);
}

}  // namespace qalt
