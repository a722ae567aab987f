// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/parameter_files/compare_form.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "catalogue/sheet_fill.h"
#include "values/parameter_number.h"

namespace qalt {
namespace {

// The sheet grid's columns whose headers this table shares.
constexpr int kSheetNumber = 0;
constexpr int kSheetDescription = 1;
constexpr int kSheetUnit = 4;

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Leaves out ItemIsEditable, so the cell can be selected and copied from but not typed into,
// whatever edit triggers the table has.
QTableWidgetItem* FixedItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

// The widgets start without a parent. Adding them to the layout set on this dialog makes the
// dialog their owner, so a widget left out of the layout would have to be given a parent by hand.
// Retranslate comes last because it writes texts into widgets that must exist by then.
TCompareForm::TCompareForm(QWidget* parent)
    : QDialog(parent),
      summary(new QLabel),
      filter(new QLineEdit),
      table(new QTableWidget(0, kColumnCount)),
      btnWriteSelected(new QPushButton),
      btnClose(new QPushButton),
      note_(new QLabel) {
  setObjectName("CompareForm");
  setModal(false);
  resize(820, 480);
  summary->setObjectName("Summary");
  filter->setObjectName("Filter");
  filter->setClearButtonEnabled(true);
  table->setObjectName("Differences");
  table->verticalHeader()->setVisible(false);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Up and Down move between the rows, Space checks one; Tab goes on to the buttons.
  table->setTabKeyNavigation(false);
  table->horizontalHeader()->setSectionResizeMode(kDescription, QHeaderView::Stretch);
  btnWriteSelected->setObjectName("btnWriteSelected");
  btnClose->setObjectName("btnClose");
  note_->setObjectName("Note");
  note_->setWordWrap(true);
  // Enter away from the buttons closes, as Escape does: only the write button itself writes.
  btnClose->setDefault(true);
  // The dialog sees the filter box's key presses before the box does, so eventFilter can take
  // Enter before it reaches the default button and closes the window.
  filter->installEventFilter(this);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(note_, 1);
  buttons->addWidget(btnWriteSelected);
  buttons->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary);
  layout->addWidget(filter);
  layout->addWidget(table, 1);
  layout->addLayout(buttons);

  connect(filter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
  // The signal comes for a change in any cell, but only a box changes the counts. Boxes set by
  // code through SetChecked arrive here too, which keeps the button and the summary right without
  // a further call.
  connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == kChosen) ShowSelectionCount();
  });
  connect(btnWriteSelected, &QPushButton::clicked, this, [this] {
    if (OnWriteSelected) OnWriteSelected(Chosen());
  });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  Retranslate();
}

void TCompareForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDialog::changeEvent(event);
}

// Runs from the constructor and on each change of the interface language. An empty fileName_ means
// no comparison has been shown yet, so there are no counts to write and the plain button text is
// enough. Otherwise SetLanguage is called with the language already held, for its side effect: it
// rewrites the headers and, through ApplyFilter, the summary and the button.
void TCompareForm::Retranslate() {
  setWindowTitle(ComparesFiles() ? tr("Compare Files") : tr("Compare with File"));
  filter->setPlaceholderText(tr("Filter by number or text"));
  btnClose->setText(tr("Close"));
  if (stale_) note_->setText(StaleNote());
  // The headers, the summary and the count on the button once a comparison is shown.
  if (fileName_.isEmpty()) {
    btnWriteSelected->setText(tr("Write selected to drive"));
    return;
  }
  SetLanguage(language_);
}

QString TCompareForm::StaleNote() {
  return tr("The drive was connected again; compare again before writing.");
}

// Returning true swallows the key, so Enter does not go on to the Close button. Returning false
// lets the filter box handle the key as usual. If the filter hides every row, the loop picks no
// cell and the table still takes the focus.
bool TCompareForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != filter || event->type() != QEvent::KeyPress)
    return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Enter in the filter goes on to the rows it left, on the first one's box, for Space.
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->isRowHidden(row)) continue;
    table->setCurrentCell(row, kChosen);
    break;
  }
  table->setFocus(Qt::TabFocusReason);
  return true;
}

void TCompareForm::ShowComparison(const ParameterComparison& comparison, const QString& fileName,
                                  std::int32_t language) {
  // Cleared before anything else, because ComparesFiles() reads this name, and the title, the
  // hidden box column, the headers and the summary all depend on its answer.
  firstFileName_.clear();
  fileName_ = fileName;
  ShowRows(comparison);
  SetLanguage(language);
  table->resizeColumnToContents(kChosen);
  ApplyFilter();
  note_->clear();
}

void TCompareForm::ShowFileComparison(const ParameterComparison& comparison,
                                      const QString& firstName, const QString& secondName,
                                      std::int32_t language) {
  firstFileName_ = firstName;
  fileName_ = secondName;
  // Retranslate writes the stale note whenever this flag is set, so a flag left from an earlier
  // comparison with the drive would bring that note back under two files.
  stale_ = false;
  ShowRows(comparison);
  SetLanguage(language);
  note_->clear();
}

// Row n of the table stands for comparison_.differences[n], and Chosen, RowOf, VisibleNumbers and
// SetLanguage all rely on it. Sorting the table or removing a row would break that link and could
// pair a parameter with another one's values. The description cells are left empty here, so
// SetLanguage has to follow.
void TCompareForm::ShowRows(const ParameterComparison& comparison) {
  comparison_ = comparison;
  setWindowTitle(ComparesFiles() ? tr("Compare Files") : tr("Compare with File"));
  table->setColumnHidden(kChosen, ComparesFiles());
  btnWriteSelected->setVisible(!ComparesFiles());
  // Setting an item makes the table report a change, and the handler for a box counts over all
  // rows. Halfway through the fill the later rows may have no box yet, and the count would read a
  // null item. Only the table's own signals are held back; the view still follows its model.
  const QSignalBlocker quiet(table);
  table->setRowCount(static_cast<int>(comparison.differences.size()));
  for (int row = 0; row < table->rowCount(); ++row) {
    const ParameterDifference& difference = comparison.differences[std::size_t(row)];
    auto* chosen = new QTableWidgetItem;
    chosen->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    // New boxes replace the old ones, so no check carries over from the comparison shown before.
    chosen->setCheckState(Qt::Unchecked);
    table->setItem(row, kChosen, chosen);
    table->setItem(row, kNumber, FixedItem(Text(ParameterName(difference.number))));
    table->setItem(row, kUnit, FixedItem(Text(ParameterUnit(difference.number))));
    table->setItem(row, kDrive, FixedItem(Text(difference.currentShown)));
    table->setItem(row, kFile, FixedItem(Text(difference.incomingShown)));
    // The value texts as the drive and the file hold them, for a look behind the shown form.
    table->item(row, kDrive)->setToolTip(Text(difference.currentText));
    table->item(row, kFile)->setToolTip(Text(difference.incomingText));
  }
}

// Only the description cells are made anew, and the boxes are not touched, so the checks survive.
// The header labels must stand in the order of the Column enum. The filter is applied again at the
// end because it also searches the descriptions: a row that matched in one language may not match
// in the other.
void TCompareForm::SetLanguage(std::int32_t language) {
  language_ = language;
  // The sheet's own headers where the sheet has them.
  table->setHorizontalHeaderLabels(
      {"", Text(SheetHeader(kSheetNumber, language)),
       Text(SheetHeader(kSheetDescription, language)), Text(SheetHeader(kSheetUnit, language)),
       ComparesFiles() ? firstFileName_ : tr("Drive"), ComparesFiles() ? fileName_ : tr("File")});
  const QSignalBlocker quiet(table);
  for (int row = 0; row < table->rowCount(); ++row) {
    const std::uint16_t number = comparison_.differences[std::size_t(row)].number;
    table->setItem(row, kDescription, FixedItem(Text(ParameterDescription(number, language))));
  }
  ApplyFilter();
}

void TCompareForm::SetStale(bool stale) {
  // Two files are no connection's: nothing of theirs goes stale.
  stale_ = stale && !ComparesFiles();
  // The note is only written here, not taken away: turning stale off frees the button but leaves
  // the text until another note or a new comparison replaces it.
  if (stale_) note_->setText(StaleNote());
  ShowSelectionCount();
}

ChosenWrites TCompareForm::Chosen() const {
  ChosenWrites chosen;
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->item(row, kChosen)->checkState() != Qt::Checked || table->isRowHidden(row)) continue;
    const ParameterDifference& difference = comparison_.differences[std::size_t(row)];
    // Takes the value texts as the drive and the file hold them, not the shown forms in the cells.
    // The first is what the drive is expected to hold still, the second what is to be written.
    chosen[difference.number] = {difference.currentText, difference.incomingText};
  }
  return chosen;
}

// A number that is not among the differences is ignored. A row hidden by the filter can be checked
// as well; it then counts as checked, but Chosen leaves it out until it is visible.
void TCompareForm::SetChecked(std::uint16_t number, bool checked) {
  const int row = RowOf(number);
  if (row >= 0) table->item(row, kChosen)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<std::uint16_t> TCompareForm::VisibleNumbers() const {
  std::vector<std::uint16_t> numbers;
  for (int row = 0; row < table->rowCount(); ++row) {
    if (!table->isRowHidden(row))
      numbers.push_back(comparison_.differences[std::size_t(row)].number);
  }
  return numbers;
}

int TCompareForm::RowOf(std::uint16_t number) const {
  for (int row = 0; row < table->rowCount(); ++row) {
    if (comparison_.differences[std::size_t(row)].number == number) return row;
  }
  return -1;
}

// A row stays visible if a single text cell contains the trimmed filter text in upper or lower
// case: " abc " finds a cell with "xABCy". The search starts at kNumber to pass over the box
// column, and tooltips are not searched. The counts are renewed at the end, since hiding a checked
// row takes it out of what will be written.
void TCompareForm::ApplyFilter() {
  const QString wanted = filter->text().trimmed();
  for (int row = 0; row < table->rowCount(); ++row) {
    bool shown = wanted.isEmpty();
    for (int col = kNumber; col < kColumnCount && !shown; ++col) {
      shown = table->item(row, col) &&
              table->item(row, col)->text().contains(wanted, Qt::CaseInsensitive);
    }
    table->setRowHidden(row, !shown);
  }
  ShowSelectionCount();
}

// The two names go into one arg call, which fills both places in a single pass, so a first name
// that itself contains "%4" is not taken for the place of the second.
void TCompareForm::ShowFilesSummary() {
  const std::size_t differing = comparison_.differences.size();
  summary->setText(differing == 0 ? SameFilesText(firstFileName_, fileName_, comparison_.compared)
                                  : tr("%1 of %2 compared parameters differ between %3 and %4.")
                                        .arg(differing)
                                        .arg(comparison_.compared)
                                        .arg(firstFileName_, fileName_));
}

// Keeps the button and the summary in step with the boxes and the filter. With 5 rows checked and
// 2 of them hidden, chosen is 3 and checked is 5: the button offers to write 3, and the summary
// says 5 checked, 2 of them hidden. Chosen rows are a subset of the checked ones, so the unsigned
// subtraction below cannot wrap.
void TCompareForm::ShowSelectionCount() {
  if (ComparesFiles()) {
    ShowFilesSummary();
    return;
  }
  const std::size_t differing = comparison_.differences.size();
  const std::size_t chosen = Chosen().size();
  std::size_t checked = 0;
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->item(row, kChosen)->checkState() == Qt::Checked) ++checked;
  }
  btnWriteSelected->setText(chosen == 0 ? tr("Write selected to drive")
                                        : tr("Write %1 selected to drive").arg(chosen));
  // The one place that enables the button. Whatever changes the choice or the stale flag has to
  // end in this method.
  btnWriteSelected->setEnabled(chosen != 0 && !stale_);
  if (differing == 0) {
    summary->setText(SameValuesText(fileName_, comparison_.compared));
    return;
  }
  summary->setText(
      tr("%1 of %2 compared parameters differ between the drive and %3; %4 checked.")
          .arg(differing)
          .arg(comparison_.compared)
          .arg(fileName_)
          .arg(checked) +
      (checked == chosen
           ? QString()
           : tr(" %1 of them hidden by the filter, and not written.").arg(checked - chosen)));
}

QString TCompareForm::SameFilesText(const QString& firstName, const QString& secondName,
                                    std::size_t compared) {
  // Only a count of exactly 1 takes the singular; 0 compared parameters read as plural, like 2.
  return (compared == 1 ? tr("%1 and %2 hold the same values: %3 parameter compared.")
                        : tr("%1 and %2 hold the same values: %3 parameters compared."))
      .arg(firstName, secondName)
      .arg(compared);
}

QString TCompareForm::SameValuesText(const QString& fileName, std::size_t compared) {
  return (compared == 1 ? tr("The drive holds the values of %1: %2 parameter compared, none "
                             "differs.")
                        : tr("The drive holds the values of %1: %2 parameters compared, none "
                             "differs."))
      .arg(fileName)
      .arg(compared);
}

}  // namespace qalt
