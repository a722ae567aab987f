// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/history/write_history.h"

#include <QMetaObject>
#include <QPointer>

#include "catalogue/catalogue.h"
#include "gui/widgets/core_text.h"
#include "journal/drive_history.h"
#include "storage/journal_writer.h"

namespace qalt {

WriteHistory::WriteHistory(DriveHistory& history, std::string journalPath, QObject* parent)
    : QObject(parent), history_(history), journal_(std::move(journalPath)) {
  history_.SetNow(JournalTimeNow);
  // The link reports on its own thread. The journal takes the record there, as soon as the drive
  // answered: a call queued to the window thread is dropped when the window closes first, and a
  // write the drive took must be journalled however the program ends. The rest is the window's.
  QPointer<WriteHistory> self(this);
  history_.SetSink([this, self](const WriteRecord& record) {
    const std::optional<CoreMessage> journalFailure = journal_.Append(record);
    if (!self) return;
    QMetaObject::invokeMethod(
        self.data(),
        [self, record, journalFailure] {
          if (self) self->Take(record, journalFailure);
        },
        Qt::AutoConnection);
  });
}

WriteHistory::~WriteHistory() {
  // The DriveHistory is only referenced and can outlive this object, so it must not keep a sink
  // that leads here.
  history_.SetSink(nullptr);
}

void WriteHistory::StartConnection(ConnectionEpoch connection) {
  connection_ = connection;
  records_.clear();
  undo_.clear();
  redo_.clear();
  emit Cleared();
  emit UndoChanged();
}

void WriteHistory::ForgetRestartMarks() {
  if (awaitingRestart_.empty()) return;
  awaitingRestart_.clear();
  emit RestartMarksChanged();
}

std::optional<WriteHistory::Change> WriteHistory::NextUndo() const {
  if (undo_.empty()) return std::nullopt;
  return undo_.back();
}

std::optional<WriteHistory::Change> WriteHistory::NextRedo() const {
  if (redo_.empty()) return std::nullopt;
  return redo_.back();
}

void WriteHistory::Add(const WriteRecord& record) {
  Take(record, journal_.Append(record));
}

void WriteHistory::Take(const WriteRecord& record,
                        const std::optional<CoreMessage>& journalFailure) {
  if (journalFailure) emit JournalFailed(CoreText(*journalFailure));
  records_.push_back(record);
  emit Added(record);
  if (!record.accepted) return;

  const bool changed = record.before != record.after;
  const CatalogueRow* row = FindRow(record.parameter);
  if (changed && row && TakesEffectAfterRestart(*row) &&
      awaitingRestart_.insert(record.parameter).second) {
    emit RestartMarksChanged();
  }

  const Change change{record.parameter, record.before, record.after, connection_};
  if (record.cause == kCauseEdit && changed) {
    undo_.push_back(change);
    redo_.clear();
    emit UndoChanged();
  } else if (record.cause == kCauseUndo && !undo_.empty() &&
             undo_.back().parameter == record.parameter) {
    redo_.push_back(undo_.back());
    undo_.pop_back();
    emit UndoChanged();
  } else if (record.cause == kCauseRedo && !redo_.empty() &&
             redo_.back().parameter == record.parameter) {
    undo_.push_back(redo_.back());
    redo_.pop_back();
    emit UndoChanged();
  }
}

}  // namespace qalt
