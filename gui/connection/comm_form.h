// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <vector>

#include "gui/connection/port_choice.h"
#include "protocol/drive_identity.h"

namespace qalt {

class DriveSearch;
class DriveSession;
class UserDialogs;
struct PortProbe;
struct SharedState;

// What the Connect dialog needs of the main window behind it: the status text, the window's
// state, and the connection there is.
class CommFormHost {
 public:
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
  // The user will work on a parameter file without a drive: the main window, not connected,
  // opens one.
  virtual void EditFileWithoutDrive() = 0;
  // The port to preselect when the dialog opens: the current connection's, else the last one
  // that answered (as PortChoice::Typed gives it); empty for none.
  virtual QString PortToPreselect() const = 0;
  // The network ports a drive answered on before, newest first, listed after the serial ports.
  virtual QStringList RememberedNetworkPorts() const = 0;
  // The port of the connection there is, kept open or being opened again; empty for none.
  virtual PortChoice ConnectedPort() const = 0;
  // Who the drive of that connection said it is (Pn000, Pn901); empty texts for none.
  virtual DriveIdentity ConnectedIdentity() const = 0;
  // The drive behind `port` answered and said who it is; a new connection has begun, and the
  // one before, if any, is closed. `openText` is the status text that says so.
  virtual void ConnectionMade(const PortChoice& port, const QString& openText,
                              const DriveIdentity& identity) = 0;

 protected:
  ~CommFormHost() = default;
};

// The Connect dialog: the first window on screen, and File > Connect... later. It opens the
// chosen port, probes the drive and reads who it is, and on an answer hides itself and shows the
// main window. A connection there was stays until the new drive has answered. The
// port list is made afresh each time it opens, with the port to use preselected. Find drive
// probes every listed port at once and connects to the one drive that answered; while connected
// it asks, and the connection changes only when the user picks another drive.
class TCommForm final : public QWidget {
  Q_OBJECT

 public:
  // What the dialog uses of the program: the drive session that probes, the state flags the
  // probes leave, the dialogs, and the window the error box of a failed connection belongs to.
  struct Services {
    DriveSession& session;
    SharedState& state;
    UserDialogs& dialogs;
    QWidget* window;
  };

  TCommForm(const Services& services, CommFormHost& host);

  void btnConnectClick();
  void btnExitClick();
  // The demo drive's own button: chooses it and connects.
  void btnDemoClick();
  // Probes every listed port at once, each on a connection of its own off the window thread,
  // and connects when one drive answered; with several, or while connected, the user chooses,
  // the connected drive among them. The connected port is never probed, under any of its
  // names. Pressed while the search runs, it stops the search.
  void btnFindClick();

  // Lists the ports the system reports now and preselects the host's port.
  void RefreshPorts();
  // Where the list of ports comes from; the system's (DetectedPorts) unless set.
  void SetPortLister(std::function<std::vector<DetectedPort>()> lister);
  // Whether Find drive is still probing.
  bool Searching() const;

  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* btnDemo = nullptr;
  QPushButton* btnConnect = nullptr;
  QPushButton* btnExit = nullptr;
  QPushButton* btnFind = nullptr;
  // Edits a parameter file without connecting.
  QPushButton* btnEditFile = nullptr;
  // What Find drive found on each port.
  QLabel* lblFound = nullptr;

 protected:
  // Enter presses OK wherever the focus is; closing the window from its frame is Exit.
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Leaving the dialog stops a search that runs.
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The captions in the language of the window.
  void Retranslate();
  // Widens the port box, and the dialog with it, to the longest name listed.
  void FitPortBox();
  // OK and Exit as wide as each other, after a caption changed.
  void EvenButtons();

  // Shows the ports' answers, and connects or asks when the search has ended.
  void OnPortProbed(int index, const PortProbe& probe);
  void OnSearchDone(const std::vector<PortProbe>& probes);
  // Chooses `port` in the box and connects to it.
  void ConnectTo(const QString& port);

  Services services_;
  CommFormHost& host_;
  std::vector<PortChoice> ports_;
  // The demo drive's label in the language the dialog was last shown in.
  QString shownDemoLabel_;
  std::function<std::vector<DetectedPort>()> portLister_;
  DriveSearch* search_ = nullptr;
  QStringList found_;
};

}  // namespace qalt
