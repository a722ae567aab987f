#pragma once

namespace qalt {

class TMainForm;

// Parameter > Settings and the choice of a tab: which drive model answers, which sheet tabs it
// has, and the read of the sheet behind the chosen tab.
class ParameterCommands {
 public:
  explicit ParameterCommands(TMainForm& form);

  // Identifies the drive model from Pn000, shows its sheet tabs and reads the first sheet.
  void ReadSettings();
  // A tab was chosen: its sheet is read now, or after the running job if the grid still shows
  // another sheet by then.
  void TabChosen();
  // Reads the sheet behind the selected tab and shows it.
  void ReadSheetOfTab();

 private:
  TMainForm& form_;
};

}  // namespace qalt
