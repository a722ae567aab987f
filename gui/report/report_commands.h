// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <memory>

class QWidget;

namespace qalt {

class ConnectionWatch;
class DriveSession;
class ProgressForm;
class TReportForm;
class TSavePmForm;
class UserDialogs;
class ValueStore;
class WriteHistory;
struct SharedState;

// What File > Report... needs of the window it runs from.
class ReportCommandsHost {
 public:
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
  // What File > Report... uses of the program: the drive and its port, the store read into,
  // the window language, and the window the report and progress windows belong to.
  struct Services {
    DriveSession& session;
    const ConnectionWatch& connection;
    UserDialogs& dialogs;
    QWidget* window;
    const SharedState& state;
    const ValueStore& values;
  };

  ReportCommands(const Services& services, ReportCommandsHost& form);
  ~ReportCommands();

  // Reads the drive, then shows the report window with what was read.
  void Report();
  // The report window; nullptr until a report was read.
  TReportForm* Form() const { return reportForm_.get(); }

 private:
  Services services_;
  ReportCommandsHost& form_;
  std::unique_ptr<TReportForm> reportForm_;
  // While the report's read runs, the session's progress moves the progress window's bar.
  bool reading_ = false;
};

}  // namespace qalt
