#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace qalt {

class DriveSession;
class UserDialogs;
struct SharedState;

// What the Connect dialog needs of the program behind it: the drive session that probes, the
// state flags the probes leave, the status text, the dialogs and the main window.
class CommFormHost {
 public:
  virtual DriveSession& Session() = 0;
  virtual SharedState& State() = 0;
  virtual UserDialogs& Dialogs() = 0;
  // The window the error box of a failed connection belongs to.
  virtual QWidget* DialogParent() = 0;
  virtual void SetStatusText(const QString& text) = 0;
  // A drive answered: the online monitor may be started.
  virtual void EnableOnlineMonitor() = 0;
  // Shows the main window, maximised, unless it has been closed meanwhile.
  virtual void ShowMainWindow() = 0;
  virtual bool MainWindowVisible() const = 0;
  // Whether the main window has been closed: the program is ending.
  virtual bool IsClosed() const = 0;
  // Ends the program.
  virtual void CloseMainWindow() = 0;

 protected:
  ~CommFormHost() = default;
};

// A port the user can pick: a numbered COM port, a port the system reports, the demo drive, or
// a name typed into the edit field.
struct PortChoice {
  QString label;       // as the list shows it
  int comNumber = 0;   // the platform's COM number; 0 for a port known by name
  QString portName;    // the name or device path of a port known by name
  QString statusName;  // what the status panel shows after "PortOpen="
};

// "1" to "20", then the serial ports the system reports, then the demo drive.
std::vector<PortChoice> ListPortChoices();

// The port behind the combo box's text: the listed port of that label, or else the typed text
// as a COM number (digits only) or a port name.
PortChoice ChoosePort(const std::vector<PortChoice>& listed, const QString& text);

// The Connect dialog: the first window on screen. It opens the chosen port, probes the drive,
// and on an answer hides itself for good and shows the main window.
class TCommForm final : public QWidget {
  Q_OBJECT

 public:
  explicit TCommForm(CommFormHost& host);

  void btnConnectClick();
  void btnExitClick();

  QGroupBox* GroupBox1;
  QLabel* Label1;
  QComboBox* ComboBox1;
  QPushButton* btnConnect;
  QPushButton* btnExit;

 protected:
  // Enter presses OK wherever the focus is; closing the window from its frame is Exit.
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  CommFormHost& host_;
  std::vector<PortChoice> ports_;
};

}  // namespace qalt
