#pragma once

namespace qalt {

class TMainForm;
class ProgressForm;

// File > Save and File > Open: all parameters read from the drive into a .qalt file, and a
// .qalt file written into the drive, each with its progress window.
class FileCommands {
 public:
  explicit FileCommands(TMainForm& form);

  // Reads every parameter, then asks where to write the file.
  void Save();
  // Asks for a file, checks it, then writes its values to the drive.
  void Open();
  // Hides the progress window of the running Save or Open, if any.
  void HideProgress();

 private:
  // Shows a progress window for a job and moves its bar with the job's progress; Cancel stops it.
  void ShowProgress(ProgressForm& window);

  TMainForm& form_;
  // The progress window of the running Save or Open.
  ProgressForm* progress_ = nullptr;
};

}  // namespace qalt
