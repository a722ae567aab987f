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
  // After a reconnection: reads the sheet on screen again, quietly. If that fails, it is not
  // tried again after the next reconnection until a read of a sheet has succeeded, so that a
  // drive that stops answering at one parameter does not loop between reconnecting and
  // reading; the user's own read of a tab then says what failed.
  void ReadShownSheetAgain();

 private:
  TMainForm& form_;
  bool rereadFailed_ = false;
};

}  // namespace qalt
