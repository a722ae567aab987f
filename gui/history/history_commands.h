#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace qalt {

class TMainForm;

// Edit > Undo and Redo, Parameter > Drive restarted, and the list of changes that wait for a
// restart.
class HistoryCommands {
 public:
  explicit HistoryCommands(TMainForm& form);

  // Writes back the value the last accepted edit replaced; asks nothing.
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
  void Write(std::uint16_t number, const std::string& valueText, const char* cause,
             const QString& what);

  TMainForm& form_;
};

}  // namespace qalt
