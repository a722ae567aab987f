// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "core/connection_epoch.h"
#include "journal/write_record.h"
#include "storage/journal_writer.h"

namespace qalt {

class DriveHistory;

// What the window keeps of the writes of this connection: the journal on disk, the list the
// History dock shows, the changes that act only after a restart, and the edits Undo and Redo
// walk through. A record from the link is journalled on the link's thread as it comes; all the
// rest happens on the window thread.
class WriteHistory final : public QObject {
  Q_OBJECT

 public:
  // An accepted change of one parameter, as Undo and Redo take it back and forth.
  struct Change {
    std::uint16_t parameter = 0;
    std::string before;
    std::string after;
    // The connection it was made over: only that drive may have it taken back.
    ConnectionEpoch connection = kNoConnection;
  };

  // Takes the records of `history`, which reports from the link's thread.
  WriteHistory(DriveHistory& history, std::string journalPath, QObject* parent = nullptr);
  ~WriteHistory() override;

  // This connection's writes, oldest first.
  const std::vector<WriteRecord>& Records() const { return records_; }

  // Parameters whose accepted new value waits for a restart of the drive.
  const std::set<std::uint16_t>& AwaitingRestart() const { return awaitingRestart_; }
  void ForgetRestartMarks();

  // The edit Undo would take back, and the one Redo would make again.
  std::optional<Change> NextUndo() const;
  std::optional<Change> NextRedo() const;

  // A new connection: its list starts empty, and nothing of the last drive can be undone.
  void StartConnection(ConnectionEpoch connection);

  // Journals one record and takes it in, as one from the link is: for a test.
  void Add(const WriteRecord& record);

 signals:
  void Added(const WriteRecord& record);
  // A new connection: the list starts empty.
  void Cleared();
  void RestartMarksChanged();
  void UndoChanged();
  // The journal could not be written; reported once, the write went out all the same.
  void JournalFailed(const QString& reason);

 private:
  // Takes in a record that the journal has had, told how that went.
  void Take(const WriteRecord& record, const std::optional<CoreMessage>& journalFailure);

  DriveHistory& history_;
  JournalWriter journal_;
  std::vector<WriteRecord> records_;
  std::set<std::uint16_t> awaitingRestart_;
  ConnectionEpoch connection_ = kFirstConnection;
  std::vector<Change> undo_;
  std::vector<Change> redo_;
};

}  // namespace qalt
