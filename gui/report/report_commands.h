// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>

class QWidget;

namespace qalt {

class AppContext;
class ConnectionWatch;
class DriveSession;
class ProgressForm;
class TReportForm;
class TSavePmForm;
class UserDialogs;
class WriteHistory;

// What File > Report... needs of the window it runs from.
class ReportCommandsHost {
 public:
  virtual AppContext& Context() = 0;
  virtual DriveSession& Session() = 0;
  virtual ConnectionWatch& Connection() const = 0;
  virtual UserDialogs& Dialogs() = 0;
  // The window the report window and the progress window belong to.
  virtual QWidget* DialogParent() = 0;
  // The progress window of the read, the one Save shows.
  virtual TSavePmForm* SavePmForm() const = 0;
  // The writes of this connection.
  virtual WriteHistory& History() const = 0;

 protected:
  ~ReportCommandsHost() = default;
};

// File > Report...: every parameter of the drive model's sheets read from the drive as a job of
// the session, then the report window, which saves the commissioning report as a PDF or prints
// it.
class ReportCommands {
  Q_DECLARE_TR_FUNCTIONS(ReportCommands)

 public:
  explicit ReportCommands(ReportCommandsHost& form);
  ~ReportCommands();

  // Reads the drive, then shows the report window with what was read.
  void Report();
  // The report window; nullptr until a report was read.
  TReportForm* Form() const { return reportForm_.get(); }

 private:
  ReportCommandsHost& form_;
  std::unique_ptr<TReportForm> reportForm_;
  // While the report's read runs, the session's progress moves the progress window's bar.
  bool reading_ = false;
};

}  // namespace qalt
