#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "commands/parameter_comparison.h"
#include "values/value_store.h"

namespace qalt {

class TMainForm;
class TCompareForm;
class ProgressForm;

// File > Compare with File...: the drive's parameters read as Save reads them, set beside a
// checked parameter file, and the differences the user picks written to the drive.
class CompareCommands {
 public:
  explicit CompareCommands(TMainForm& form);
  ~CompareCommands();

  // Asks for a file and checks it whole, then reads the drive and shows what differs.
  void Compare();
  // Writes the chosen file values to the drive, one parameter at a time in ascending order.
  void WriteSelected(const ValueTexts& chosen);
  // The descriptions of the compare window follow the language of the sheets.
  void LanguageChanged();
  // Hides the progress window of the running read, if any.
  void HideProgress();

  TCompareForm* Form() const { return window_.get(); }

 private:
  // The job of WriteSelected, once the drive is free.
  void StartWrites(const ValueTexts& chosen);
  void ReadAndCompare(const QString& fileName, std::vector<CheckedRecord> file);
  // Sets the file beside the live store again and shows what still differs.
  void ShowDifferences();
  // The sheet on screen shows the values just read or written.
  void ShowSheetAgain();

  TMainForm& form_;
  std::unique_ptr<TCompareForm> window_;
  ProgressForm* progress_ = nullptr;
  QString fileName_;
  std::vector<CheckedRecord> file_;
  // The drive's values as the compare read them, with what was written since.
  ValueStore driveValues_;
};

}  // namespace qalt
