/*
 * Builds the list of ports to choose from and runs the Connect dialog on it. A press of OK turns
 * the combo box's text into a PortChoice and starts a session job that sets the port, opens it and
 * probes the drive. The job touches no widget: its findings travel in a shared Probe to the
 * completion handler, which updates the shared state and the status text. The handler then either
 * leaves the dialog up for another try or hides it and shows the main window.
 */
#include "gui/link/comm_form.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSerialPortInfo>
#include <memory>

#include "core/shared_state.h"
#include "gui/app/error_report.h"
#include "gui/app/window_flags.h"
#include "serial/drive_session.h"
#include "serial/port_factory.h"

namespace qalt {
namespace {

constexpr int kNumberedPorts = 20;

}  // namespace

// The order counts: the dialog preselects the first entry, and ChoosePort takes the first label
// that matches. Numbered entries carry a number and empty names, the others 0 and a name, and the
// status text is later chosen by that difference.
std::vector<PortChoice> ListPortChoices() {
  std::vector<PortChoice> ports;
  for (int n = 1; n <= kNumberedPorts; ++n) ports.push_back({QString::number(n), n, {}, {}});
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
    const QString name = info.portName();
#else
    const QString name = info.systemLocation();
#endif
    // The description goes into the label alone: "/dev/ttyUSB0" described as "USB Serial" is
    // listed as "/dev/ttyUSB0 (USB Serial)", while the name to open stays "/dev/ttyUSB0".
    const QString label =
        info.description().isEmpty() ? name : name + " (" + info.description() + ")";
    ports.push_back({label, 0, name, name});
  }
  ports.push_back({"Demo drive", 0, QString::fromLatin1(kDemoPortName), "Demo"});
  return ports;
}

// Labels are compared first and untrimmed, because a label may hold a description that is no part
// of the port's name. Text that equals no label is trimmed and read by PortAddressOf.
PortChoice ChoosePort(const std::vector<PortChoice>& listed, const QString& text) {
  for (const PortChoice& port : listed) {
    if (port.label == text) return port;
  }
  const QString typed = text.trimmed();
  const PortAddress address = PortAddressOf(typed.toStdString());
  return {typed, address.comNumber, QString::fromStdString(address.name), typed};
}

TCommForm::TCommForm(CommFormHost& host)
    : QWidget(nullptr, kWindowWithoutButtons | Qt::MSWindowsFixedSizeDialogHint),
      host_(host),
      ports_(ListPortChoices()) {
  setObjectName("CommForm");
  setWindowTitle("Connect");
  setFixedSize(184, 228);
  move(685, 374);

  GroupBox1 = new QGroupBox("Select ComPort", this);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->setGeometry(20, 33, 143, 78);
  Label1 = new QLabel("COM", GroupBox1);
  Label1->setObjectName("Label1");
  Label1->move(20, 33);
  ComboBox1 = new QComboBox(GroupBox1);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  // Without this, Enter would add the typed text to the list, which would then no longer match
  // ports_.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setGeometry(52, 33 - 4, 53, ComboBox1->sizeHint().height());
  for (const PortChoice& port : ports_) ComboBox1->addItem(port.label);
  ComboBox1->setCurrentIndex(0);
  // Port names and descriptions are wider than the box: let the open list show them whole.
  ComboBox1->view()->setMinimumWidth(260);

  btnConnect = new QPushButton("OK", this);
  btnConnect->setObjectName("btnConnect");
  btnConnect->setGeometry(59, 130, 60, 20);
  btnConnect->setDefault(true);
  btnExit = new QPushButton("Exit", this);
  btnExit->setObjectName("btnExit");
  btnExit->setGeometry(59, 169, 60, 20);
  setFocusProxy(btnConnect);

  UserDialogs& dialogs = host_.Dialogs();
  // The typed port name's own Enter: the combo box would otherwise keep it to itself.
  connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, btnConnect, &QPushButton::animateClick);
  connect(btnConnect, &QPushButton::clicked, this,
          Guarded(dialogs, this, [this] { btnConnectClick(); }));
  connect(btnExit, &QPushButton::clicked, this, Guarded(dialogs, this, [this] { btnExitClick(); }));
}

void TCommForm::btnConnectClick() {
  const PortChoice port = ChoosePort(ports_, ComboBox1->currentText());
  struct Probe {
    bool opened = false;
    bool answered = false;
    std::int16_t linkState = 0;
    std::int16_t probeFailures = 0;
    std::int16_t comNumber = 0;
  };
  // Shared, because the handler runs after this method has returned. If OpenPort throws, the
  // fields keep their defaults: the status text is left alone and the handler copies zeros into
  // the state.
  auto probe = std::make_shared<Probe>();
  // Off while the probes run, so that it shows; a second press could not start anything.
  btnConnect->setEnabled(false);
  const bool started = host_.Session().Start(
      "Connecting",
      [port, probe](SessionLink& drive) {
        drive.comm.SetPort(
            {static_cast<std::int16_t>(port.comNumber), port.portName.toStdString()});
        drive.connector.OpenPort();
        // Set before the probe, so that the status text names the open port even when the probe
        // throws.
        probe->opened = true;
        probe->comNumber = drive.comm.CommPort();
        probe->answered = drive.connector.ProbeUntilAnswered();
        probe->linkState = drive.flags.LinkState;
        probe->probeFailures = drive.flags.ProbeFailures;
      },
      Reported(host_.Dialogs(), host_.DialogParent(),
               [this, port, probe](std::exception_ptr error) {
                 // Comes before the rethrow and the early return, so that OK works again after a
                 // failed try too.
                 btnConnect->setEnabled(true);
                 SharedState& state = host_.State();
                 state.LinkState = probe->linkState;
                 state.ProbeFailures = probe->probeFailures;
                 if (probe->opened) {
                   // A numbered port shows the number the drive's port object reported, a named
                   // one its statusName, as in "PortOpen=Demo".
                   host_.SetStatusText(port.comNumber > 0
                                           ? "PortOpen=COM" + QString::number(probe->comNumber)
                                           : "PortOpen=" + port.statusName);
                 }
                 // Leaves the handler here, so the dialog stays on screen and the main window is
                 // not shown.
                 if (error) std::rethrow_exception(error);
                 if (!probe->answered) {
                   host_.Dialogs().ShowMessage(this, "Connection time out");
                   return;
                 }
                 host_.EnableOnlineMonitor();
                 hide();
                 host_.ShowMainWindow();
               }));
  // The handler gives the button back only for a job that started; a refused one must do it here.
  if (!started) btnConnect->setEnabled(true);
}

void TCommForm::btnExitClick() {
  host_.CloseMainWindow();
}

void TCommForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Key_Enter is the keypad's key and comes with KeypadModifier on most platforms, so it then goes
  // to the base class, as does Enter while OK is disabled.
  if (enter && event->modifiers() == Qt::NoModifier && btnConnect->isEnabled()) {
    btnConnect->animateClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TCommForm::closeEvent(QCloseEvent* event) {
  // The base class settles first whether the close is accepted. The IsClosed test below keeps a
  // close that arrives while the program is ending from asking for the end again.
  QWidget::closeEvent(event);
  // Hidden for good once a drive answered; before that, this window is the whole program.
  if (event->isAccepted() && !host_.MainWindowVisible() && !host_.IsClosed()) btnExitClick();
}

}  // namespace qalt
