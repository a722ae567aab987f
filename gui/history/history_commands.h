#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "core/connection_epoch.h"

namespace qalt {

class TMainForm;

// Edit > Undo and Redo, Parameter > Drive restarted, and the list of changes that wait for a
// restart.
class HistoryCommands {
 public:
  explicit HistoryCommands(TMainForm& form);

  // Writes back the value the last accepted edit replaced; asks nothing. Like Redo, it writes
  // only while the drive still holds the value the edit left (read first), and only to the
  // drive of the connection the edit was made over.
  void Undo();
  // Makes the last undone edit again.
  void Redo();
  // The drive was restarted: every change acts now.
  void DriveRestarted();
  // Shows which changes wait for a restart.
  void ShowRestartList();
  // "3 changes take effect after a restart", or nothing.
  QString RestartCountText() const;

 private:
  // Writes `valueText` over `expected`; `verb` says what was done ("set back", "set again").
  void Write(std::uint16_t number, const std::string& expected, const std::string& valueText,
             ConnectionEpoch madeIn, const char* cause, const QString& verb);

  TMainForm& form_;
};

}  // namespace qalt
