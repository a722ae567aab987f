// SPDX-License-Identifier: GPL-3.0-or-later
// A fault soak: thousands of drive exchanges through the program's own commands (Parameter >
// Settings, tab changes, edits, monitor ticks, Save, Open) against the simulated drive, with random
// faults: dropped, truncated and garbled replies, refused writes, a drive falling silent, latency,
// and the port going away. After every command it checks that no wait outlasted its bound, that a
// failure was reported, that the store holds only texts the drive sent, a file held or the user
// entered, that no parameter file is left half-written, and that the program still answers.
//
//   qalt-soak [--commands N] [--seed S]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "editing/parameter_rules.h"
#include "gui/app/main_form.h"
#include "gui/connection/comm_form.h"
#include "gui/editing/grid_editing.h"
#include "gui/widgets/error_report.h"
#include "parameter_files/parameter_file.h"
#include "sim/drive_simulator.h"
#include "sim/simulated_serial_backend.h"
#include "support/event_pumping_clock.h"
#include "support/preferences_folder.h"
#include "support/scripted_dialogs.h"
#include "values/parameter_number.h"
#include "values/value_text.h"

namespace {

using namespace qalt;
using namespace std::chrono_literals;

// The simulated port, noting every value text the link can take from what the drive sent.
class RecordingBackend final : public SerialBackend {
 public:
  RecordingBackend(DriveSimulator& drive, Clock& clock, std::set<std::string>& heard)
      : port_(drive, clock), heard_(heard) {}

  void Open(const LineSettings& settings) override { port_.Open(settings); }
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  void Write(std::string_view bytes) override { port_.Write(bytes); }
  std::size_t BytesAvailable() override { return port_.BytesAvailable(); }
  std::string ReadAll() override {
    std::string bytes = port_.ReadAll();
    if (bytes.size() >= 10) heard_.insert(bytes.substr(5, 4));
    return bytes;
  }
  void DiscardInput() override { port_.DiscardInput(); }
  bool WaitForReadyRead(std::chrono::milliseconds timeout) override {
    return port_.WaitForReadyRead(timeout);
  }
  void Disconnect() { port_.Disconnect(); }

 private:
  SimulatedSerialBackend port_;
  std::set<std::string>& heard_;
};

struct Figures {
  long commands = 0;
  long exchanges = 0;
  long faults = 0;
  long failuresReported = 0;
  long violations = 0;
};

class Soak {
 public:
  Soak(unsigned seed, const QString& directory)
      : random_(seed),
        directory_(directory),
        context_(programClock_, [this](const std::string&) { return OpenPort(); }),
        form_(context_, dialogs_, DriveSession::Execution::CallerThread) {}

  Figures Run(long commands) {
    form_.CommForm()->btnConnect->click();
    Require(form_.isVisible(), "the drive answered the probe");
    for (long i = 0; i < commands; ++i) Step();
    return figures_;
  }

 private:
  SerialBackendPtr OpenPort() {
    auto port = std::make_unique<RecordingBackend>(drive_, clock_, heard_);
    port_ = port.get();
    return port;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  void Require(bool holds, const std::string& what) {
    if (holds) return;
    ++figures_.violations;
    std::cerr << "violation after command " << figures_.commands << ": " << what << '\n';
  }

  // Faults for the next command: mostly a healthy drive, sometimes one of the menu.
  void ChooseFaults() {
    FaultPlan& faults = drive_.Faults();
    faults = FaultPlan{};
    switch (Pick(12)) {
      case 0:
        faults.dropEveryNth = 2 + Pick(5);
        break;
      case 1:
        faults.truncateEveryNth = 2 + Pick(5);
        break;
      case 2:
        faults.garbageEveryNth = 3 + Pick(20);
        break;
      case 3:
        faults.refuseWrites = {static_cast<std::uint16_t>(100 + Pick(21))};
        break;
      case 4:
        faults.silentAfter = int(drive_.ReadRequests() + drive_.WriteRequests()) + Pick(20);
        break;
      case 5:
        faults.extraLatency = std::chrono::milliseconds(Pick(200));
        break;
      case 6:
        if (Pick(4) == 0) {
          port_->Disconnect();
          break;
        }
        [[fallthrough]];
      default:
        return;
    }
    ++figures_.faults;
  }

  // A pulled cable is plugged in again before the next command, and a drive that fell silent
  // answers again: the program's next reconnection attempt finds it.
  void Replug() {
    if (form_.Connection().State() == ConnectionWatch::Link::Lost) {
      drive_.Faults() = FaultPlan{};
      form_.Connection().RetryNow();
      Require(form_.Connection().IsOpen(), "the program reconnects to a drive that answers");
    }
    if (form_.MSComm1().PortOpen()) return;
    form_.MSComm1().SetPortOpen(false);
    form_.MSComm1().SetPortOpen(true);
  }

  void Step() {
    Replug();
    ChooseFaults();
    const auto errorsBefore = dialogs_.errors.size() + dialogs_.messages.size();
    const QString statusBefore = form_.WriteStatus();
    const std::size_t requestsBefore = drive_.ReadRequests() + drive_.WriteRequests();
    const Clock::TimePoint start = clock_.Now();

    const bool succeeded = RunCommand();

    const std::size_t requests = drive_.ReadRequests() + drive_.WriteRequests() - requestsBefore;
    figures_.exchanges += long(requests);
    ++figures_.commands;
    const auto bound = (requests + 1) * (context_.Link.Timeouts().reply + 200ms + 12ms) + 50ms;
    Require(clock_.Now() - start <= bound, "a wait outlasted its bound");
    // A lost connection shows in the status bar while the program reconnects.
    const bool reported = dialogs_.errors.size() + dialogs_.messages.size() > errorsBefore ||
                          (form_.WriteStatus() != statusBefore && !form_.WriteStatus().isEmpty()) ||
                          form_.Connection().State() == ConnectionWatch::Link::Lost;
    if (!succeeded) {
      Require(reported, "a failure went unreported");
      figures_.failuresReported += reported ? 1 : 0;
    }
    CheckStore();
    CheckFile();
    dialogs_.messages.clear();
    form_.Action("About1")->trigger();
    Require(dialogs_.messages == QStringList{"Ver 1.06"}, "the program answers About");
    dialogs_.messages.clear();
    dialogs_.errors.clear();
    // Back in the event loop, as after every command of a user: what Qt deletes later goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Runs one command chosen at random; true when it did what it is for.
  bool RunCommand() {
    switch (Pick(7)) {
      case 0:
        form_.Action("Setup_Parameters")->trigger();
        return form_.ParaTabControl()->isVisible() && form_.ParaTabControl()->TabIndex() == 0 &&
               form_.grdPnxxxSheet()->Cell(0, 1) == "Pn000";
      case 1:
        return ChangeTab();
      case 2:
        return Edit();
      case 3:
        form_.Action("Online_Monitor")->trigger();
        return form_.Timer1()->isActive();
      case 4:
        return MonitorTick();
      case 5:
        return Save();
      default:
        return Open();
    }
  }

  bool ChangeTab() {
    if (!context_.State.InParameterMode() || form_.ParaTabControl()->TabCaptions().isEmpty() ||
        form_.ParaTabControl()->TabCaptions().first() != "Pn0xx") {
      form_.Action("Setup_Parameters")->trigger();
      return true;
    }
    QTabBar* tabs = form_.ParaTabControl()->Tabs();
    const int tab = (tabs->currentIndex() + 1 + Pick(tabs->count() - 1)) % tabs->count();
    tabs->setCurrentIndex(tab);
    const std::uint16_t sheet = form_.SheetOfTab();
    return form_.grdPnxxxSheet()->Cell(0, 1) == QString("Pn%1").arg(sheet * 100, 3, 10, QChar('0'));
  }

  bool Edit() {
    if (!context_.State.InParameterMode() || form_.SheetOfTab() != 1) return ChangeTab();
    const int row = 1 + Pick(21);
    const std::uint16_t number = static_cast<std::uint16_t>(99 + row);
    const ParameterRule* rule = FindRule(number);
    const auto value = std::to_string(Pick(2) ? Pick(30000) : Pick(20) - 5);
    entered_.insert(ValueTextFromNumber(std::stoi(value)));
    form_.Editing()->EntryStarted(3, row);
    form_.Editing()->EntryEdited();
    RunReportingErrors(dialogs_, &form_, [&] {
      form_.Editing()->EntryConfirmed(row, QString::fromStdString(value));
    });
    const std::uint8_t mark = context_.Values.PendingWriteMark(number);
    // Done when nothing is left to write; a refused or unanswered write is shown instead.
    return rule && mark == 0;
  }

  bool MonitorTick() {
    if (!form_.Timer1()->isActive()) {
      form_.Action("Online_Monitor")->trigger();
      return form_.Timer1()->isActive();
    }
    clock_.Advance(200ms);
    const auto errors = dialogs_.errors.size();
    RunReportingErrors(dialogs_, &form_, [&] { form_.Timer1Timer(); });
    return dialogs_.errors.size() == errors;
  }

  bool Save() {
    dialogs_.filesToSave = {directory_ + "/drive.qalt"};
    form_.Action("Save2")->trigger();
    QFile file(directory_ + "/drive.qalt");
    return file.exists() && dialogs_.errors.isEmpty();
  }

  bool Open() {
    if (!QFile::exists(directory_ + "/drive.qalt")) return Save();
    dialogs_.filesToOpen = {directory_ + "/drive.qalt"};
    form_.Action("Open2")->trigger();
    return dialogs_.messages.contains("Please restart the driver") && dialogs_.errors.isEmpty();
  }

  // Every text in the store came from the drive, a file or the user.
  void CheckStore() {
    for (int sheet = 0; sheet < kSheetCount; ++sheet) {
      for (const std::string& text : context_.Values.SheetTexts(sheet)) {
        Require(text.empty() || heard_.count(text) || entered_.count(text) || filed_.count(text),
                "the store holds a text from nowhere: '" + text + "'");
      }
    }
  }

  // A parameter file on disk is always whole: 311 well-formed records, or none at all.
  void CheckFile() {
    QFile file(directory_ + "/drive.qalt");
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray content = file.readAll();
    std::istringstream in(content.toStdString());
    const std::vector<RecordToken> records = ReadRecordTokens(in, 1000);
    Require(records.size() == 311 && content.size() == 3110, "a parameter file is half-written");
    for (const RecordToken& record : records) {
      if (record.text.size() == 8) filed_.insert(record.text.substr(4));
    }
  }

  std::mt19937 random_;
  QString directory_;
  ManualClock clock_;
  // The program's waits let the window's events run, then jump the clock.
  test::EventPumpingClock programClock_{clock_, [] { QCoreApplication::processEvents(); }};
  DriveSimulator drive_{clock_};
  test::ScriptedDialogs dialogs_;
  RecordingBackend* port_ = nullptr;
  std::set<std::string> heard_;
  std::set<std::string> entered_;
  std::set<std::string> filed_;
  test::PreferencesFolder preferences_;
  AppContext context_;
  TMainForm form_;
  Figures figures_;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  long commands = 2000;
  unsigned seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--commands") commands = std::stol(argv[i + 1]);
    if (option == "--seed") seed = static_cast<unsigned>(std::stoul(argv[i + 1]));
  }
  QTemporaryDir directory;
  Soak soak(seed, directory.path());
  const Figures figures = soak.Run(commands);
  std::printf(
      "commands %ld, exchanges %ld, faults injected %ld, failures reported %ld, "
      "violations %ld\n",
      figures.commands, figures.exchanges, figures.faults, figures.failuresReported,
      figures.violations);
  return figures.violations == 0 ? 0 : 1;
}
