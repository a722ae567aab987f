/*
 * Shows the small window in which the user picks a port, and opens the main window once a drive
 * answers there. The port list is read once, when the window is built, and the text in the combo
 * box is matched against that same list when OK is pressed. A choice is either a COM number above
 * 0 or a port name with number 0, and this decides how the port is set before it is opened and
 * probed. Without an answer the window stays for another try; leaving it closes the main form.
 */
#include "link/comm_form.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSerialPortInfo>

#include "app/error_report.h"
#include "app/main_form.h"
#include "app/window_flags.h"
#include "link/port_factory.h"

namespace qalt {
namespace {

// These numbers are offered whether or not such a port exists.
constexpr int kNumberedPorts = 20;

// Keeps OK off while its probes run: a second press during their waits would open the port
// twice.
class HoldOff {
 public:
  // The destructor turns the button on again on every way out of the scope, an early return or an
  // exception included. The button must outlive this object.
  explicit HoldOff(QWidget* button) : button_(button) { button_->setEnabled(false); }
  ~HoldOff() { button_->setEnabled(true); }
  HoldOff(const HoldOff&) = delete;
  HoldOff& operator=(const HoldOff&) = delete;

 private:
  QWidget* button_;
};

}  // namespace

// The numbers come first, then the ports the system reports, then the demo drive. A number of 0
// marks a port that is opened by its name.
std::vector<PortChoice> ListPortChoices() {
  std::vector<PortChoice> ports;
  for (int n = 1; n <= kNumberedPorts; ++n) ports.push_back({QString::number(n), n, {}, {}});
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
    const QString name = info.portName();
#else
    const QString name = info.systemLocation();
#endif
    // The description goes into the label only: a label "COM3 (USB Serial)" still opens COM3.
    const QString label =
        info.description().isEmpty() ? name : name + " (" + info.description() + ")";
    ports.push_back({label, 0, name, name});
  }
  ports.push_back({"Demo drive", 0, QString::fromLatin1(kDemoPortName), "Demo"});
  return ports;
}

// Labels are compared first, since one with a description is no port name and could not be opened
// as typed. Any other text is trimmed and taken as a COM number if it reads as one, else as a port
// name.
PortChoice ChoosePort(const std::vector<PortChoice>& listed, const QString& text) {
  for (const PortChoice& port : listed) {
    if (port.label == text) return port;
  }
  const QString typed = text.trimmed();
  if (const auto number = ParseComNumber(typed.toStdString())) return {typed, *number, {}, {}};
  return {typed, 0, typed, typed};
}

TCommForm::TCommForm(TMainForm& mainForm)
    : QWidget(nullptr, kWindowWithoutButtons | Qt::MSWindowsFixedSizeDialogHint),
      mainForm_(mainForm),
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
  // Focus given to the window goes to OK rather than to the port box.
  setFocusProxy(btnConnect);

  UserDialogs& dialogs = mainForm_.Dialogs();
  // The typed port name's own Enter: the combo box would otherwise keep it to itself.
  connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, btnConnect, &QPushButton::animateClick);
  connect(btnConnect, &QPushButton::clicked, this,
          Guarded(dialogs, this, [this] { btnConnectClick(); }));
  connect(btnExit, &QPushButton::clicked, this, Guarded(dialogs, this, [this] { btnExitClick(); }));

  DriveConnector& connector = mainForm_.Context().Connector;
  // The connector keeps these callbacks, which use this window and the main form, so both must
  // still exist whenever it calls them.
  connector.SetOnAnswer([this] { mainForm_.Online_Monitor->setEnabled(true); });
  connector.SetOnTimeOut([this, &dialogs] { dialogs.ShowMessage(this, "Connection time out"); });
}

void TCommForm::btnConnectClick() {
  const PortChoice port = ChoosePort(ports_, ComboBox1->currentText());
  TMSComm& comm = mainForm_.MSComm1;
  if (port.comNumber > 0) {
    comm.SetCommPort(static_cast<std::int16_t>(port.comNumber));
  } else {
    comm.SetPortName(port.portName.toStdString());
  }
  // Lasts until the function returns, so OK is on again when no drive answered and the user can
  // choose another port.
  HoldOff holdOff(btnConnect);
  DriveConnector& connector = mainForm_.Context().Connector;
  connector.OpenPort();
  mainForm_.SetStatusText(port.comNumber > 0 ? "PortOpen=COM" + QString::number(comm.CommPort())
                                             : "PortOpen=" + port.statusName);
  if (!connector.ProbeUntilAnswered()) return;
  hide();
  // Exit still works while the probes wait, so the main form may have been closed by now and must
  // not be shown again.
  if (!mainForm_.IsClosed()) mainForm_.showMaximized();
}

void TCommForm::btnExitClick() {
  mainForm_.close();
}

void TCommForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Qt lets Enter press the default button only in a QDialog; this is a plain QWidget and has to
  // do it here.
  if (enter && event->modifiers() == Qt::NoModifier && btnConnect->isEnabled()) {
    btnConnect->animateClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

// The base class goes first, so that isAccepted gives the final answer. The IsClosed test keeps a
// main form that is already closed from being closed again from here.
void TCommForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Hidden for good once a drive answered; before that, this window is the whole program.
  if (event->isAccepted() && !mainForm_.isVisible() && !mainForm_.IsClosed()) btnExitClick();
}

}  // namespace qalt
