// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/connection/comm_form.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "catalogue/sheet_fill.h"
#include "core/shared_state.h"
#include "gui/widgets/core_text.h"
#include "gui/widgets/error_report.h"
#include "gui/widgets/window_flags.h"
#include "operations/connection_opening.h"
#include "serial/drive_search.h"
#include "serial/drive_session.h"

namespace qalt {

TCommForm::TCommForm(const Services& services, CommFormHost& host)
    : QWidget(nullptr, kWindowWithoutButtons | Qt::MSWindowsFixedSizeDialogHint),
      services_(services),
      host_(host) {
  setObjectName("CommForm");

  // Laid out from the font, never in pixels: a larger font, a scaled screen or the longer
  // Chinese captions make the dialog grow rather than cut a text.
  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName("GroupBox1");
  Label1 = new QLabel(tr("COM"), GroupBox1);
  Label1->setObjectName("Label1");
  ComboBox1 = new QComboBox(GroupBox1);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  // The demo drive has a button of its own under the port box, where it is found at once.
  btnDemo = new QPushButton(GroupBox1);
  btnDemo->setObjectName("btnDemo");
  btnDemo->setAutoDefault(false);
  btnFind = new QPushButton(GroupBox1);
  btnFind->setObjectName("btnFind");
  btnFind->setAutoDefault(false);
  auto* ports = new QGridLayout(GroupBox1);
  ports->addWidget(Label1, 0, 0);
  ports->addWidget(ComboBox1, 0, 1);
  ports->addWidget(btnDemo, 1, 1, Qt::AlignLeft);
  ports->addWidget(btnFind, 2, 1, Qt::AlignLeft);
  ports->setColumnStretch(1, 1);

  btnConnect = new QPushButton(this);
  btnConnect->setObjectName("btnConnect");
  btnConnect->setDefault(true);
  btnExit = new QPushButton(this);
  btnExit->setObjectName("btnExit");
  btnEditFile = new QPushButton(this);
  btnEditFile->setObjectName("btnEditFile");
  btnEditFile->setAutoDefault(false);
  // What Find drive found, under the dialog's buttons; hidden until a search says something.
  lblFound = new QLabel(this);
  lblFound->setObjectName("lblFound");
  lblFound->setWordWrap(true);
  lblFound->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblFound->setVisible(false);
  auto* dialog = new QVBoxLayout(this);
  // As large as what it shows, and no larger: the user has nothing to resize.
  dialog->setSizeConstraint(QLayout::SetFixedSize);
  const int line = fontMetrics().height();
  dialog->setContentsMargins(line, line, line, line);
  dialog->addWidget(GroupBox1);
  dialog->addSpacing(line);
  dialog->addWidget(btnConnect, 0, Qt::AlignHCenter);
  dialog->addSpacing(line / 2);
  dialog->addWidget(btnExit, 0, Qt::AlignHCenter);
  dialog->addSpacing(line / 2);
  dialog->addWidget(btnEditFile, 0, Qt::AlignHCenter);
  dialog->addWidget(lblFound);
  search_ = new DriveSearch(this);
  connect(search_, &DriveSearch::PortDone, this,
          [this](int index, const PortProbe& probe) { OnPortProbed(index, probe); });
  connect(search_, &DriveSearch::Done, this, [this](const std::vector<PortProbe>& probes) {
    RunReportingErrors(services_.dialogs, this, [this, &probes] { OnSearchDone(probes); });
  });
  portLister_ = DetectedPorts;
  RefreshPorts();
  // The keyboard starts in the port box: a typed name replaces the one shown, the arrows choose
  // among those listed, and Enter connects from anywhere. The box is first in the tab order too,
  // so Tab goes round the dialog once, never to OK twice.
  setFocusProxy(ComboBox1);
  Retranslate();

  UserDialogs& dialogs = services_.dialogs;
  // The typed port name's own Enter: the combo box would otherwise keep it to itself.
  connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, btnConnect, &QPushButton::animateClick);
  connect(btnConnect, &QPushButton::clicked, this,
          Guarded(dialogs, this, [this] { btnConnectClick(); }));
  connect(btnDemo, &QPushButton::clicked, this, Guarded(dialogs, this, [this] { btnDemoClick(); }));
  connect(btnFind, &QPushButton::clicked, this, Guarded(dialogs, this, [this] { btnFindClick(); }));
  connect(btnExit, &QPushButton::clicked, this, Guarded(dialogs, this, [this] { btnExitClick(); }));
  connect(btnEditFile, &QPushButton::clicked, this, Guarded(dialogs, this, [this] {
            hide();
            host_.EditFileWithoutDrive();
          }));
}

void TCommForm::RefreshPorts() {
  ports_ = PortChoicesFor(portLister_(), host_.RememberedNetworkPorts());
  ComboBox1->clear();
  for (const PortChoice& port : ports_) ComboBox1->addItem(port.label);
  ComboBox1->setCurrentIndex(0);
  const QString preselect = host_.PortToPreselect();
  if (!preselect.isEmpty()) {
    const QString label = LabelOf(ports_, preselect);
    const int listed = ComboBox1->findText(label);
    if (listed >= 0) {
      ComboBox1->setCurrentIndex(listed);
    } else {
      ComboBox1->setEditText(label);
    }
  }
  FitPortBox();
}

void TCommForm::FitPortBox() {
  const QFontMetrics metrics(ComboBox1->font());
  int longest = metrics.horizontalAdvance(ComboBox1->currentText());
  for (const PortChoice& port : ports_) {
    longest = std::max(longest, metrics.horizontalAdvance(port.label));
  }
  longest = std::max(longest, metrics.horizontalAdvance(ComboBox1->currentText()));
  // Room for the text's margins and the drop-down arrow; the dialog grows with the box.
  const int arrow =
      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + metrics.averageCharWidth() * 2;
  ComboBox1->setMinimumWidth(longest + arrow);
  if (lblFound != nullptr) lblFound->setVisible(!lblFound->text().isEmpty());
  if (layout() != nullptr) layout()->activate();
}

void TCommForm::SetPortLister(std::function<std::vector<DetectedPort>()> lister) {
  portLister_ = std::move(lister);
}

bool TCommForm::Searching() const {
  return search_->Running();
}

void TCommForm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    // Adapters come and go while the program runs: the list is the system's of now, and what
    // an earlier search found is old news.
    if (!search_->Running()) lblFound->clear();
    RefreshPorts();
    // Opened again from File > Connect..., the dialog is no longer the whole program.
    btnExit->setText(host_.MainWindowVisible() ? tr("Cancel") : tr("Exit"));
    EvenButtons();
    ComboBox1->lineEdit()->selectAll();
    // In the middle of its screen, whatever the screen's size and scale.
    if (const QScreen* shownOn = screen()) {
      move(shownOn->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
  }
  QWidget::showEvent(event);
}

void TCommForm::hideEvent(QHideEvent* event) {
  // Nothing found once the dialog is gone is connected to; the ports close in the background.
  if (!event->spontaneous()) search_->Cancel();
  QWidget::hideEvent(event);
}

void TCommForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void TCommForm::Retranslate() {
  setWindowTitle(tr("Connect"));
  GroupBox1->setTitle(tr("Select ComPort"));
  btnConnect->setText(tr("OK"));
  if (!search_->Running()) btnFind->setText(tr("Find drive"));
  btnExit->setText(host_.MainWindowVisible() ? tr("Cancel") : tr("Exit"));
  btnEditFile->setText(tr("Edit a File without a Drive..."));
  EvenButtons();
  // The demo drive chosen in the box is shown under its name in the new language.
  const QString demo = DemoDriveLabel();
  if (!shownDemoLabel_.isEmpty() && ComboBox1->currentText() == shownDemoLabel_) {
    ComboBox1->setEditText(demo);
  }
  shownDemoLabel_ = demo;
  btnDemo->setText(demo);
}

void TCommForm::EvenButtons() {
  // OK and Exit, one above the other, as wide as the wider caption needs.
  btnConnect->setMinimumWidth(0);
  btnExit->setMinimumWidth(0);
  const int width = std::max(btnConnect->sizeHint().width(), btnExit->sizeHint().width());
  btnConnect->setMinimumWidth(width);
  btnExit->setMinimumWidth(width);
  FitPortBox();
}

void TCommForm::btnDemoClick() {
  ComboBox1->setEditText(DemoDriveLabel());
  btnConnectClick();
}

void TCommForm::btnConnectClick() {
  DriveSession& session = services_.session;
  if (session.Busy()) {
    // File > Connect... while the drive is being polled: connect right after the poll, rather
    // than ending the connection there is without opening another.
    btnConnect->setEnabled(false);
    session.WhenIdle("connect", [this] {
      RunReportingErrors(services_.dialogs, this, [this] {
        btnConnect->setEnabled(true);
        btnConnectClick();
      });
    });
    return;
  }
  const PortChoice port = ChoosePort(ports_, ComboBox1->currentText());
  const PortAddress address{static_cast<std::int16_t>(port.comNumber), port.portName.toStdString()};
  auto opened = std::make_shared<OpenedConnection>();
  auto openFailure = std::make_shared<std::exception_ptr>();
  // Off while the probes run, so that it shows; a second press could not start anything.
  btnConnect->setEnabled(false);
  const bool started = services_.session.Start(
      tr("Connecting"),
      [address, journalPort = port.JournalName().toStdString(), opened,
       openFailure](DriveAccess& drive) {
        // A port that cannot be opened is this dialog's news, not a loss of the working
        // connection: it is reported here, not as the link's failure.
        try {
          *opened = OpenConnection(drive, address, journalPort, Opening::Chosen);
        } catch (const SerialPortError&) {
          *openFailure = std::current_exception();
        }
      },
      Reported(services_.dialogs, services_.window,
               [this, port, opened, openFailure](std::exception_ptr error) {
                 btnConnect->setEnabled(true);
                 const QString openText = port.comNumber > 0
                                              ? "PortOpen=COM" + QString::number(port.comNumber)
                                              : "PortOpen=" + port.statusName;
                 // Until a drive answers, the connection there was stays, and with it what the
                 // window shows; the first Connect has none and says what the probes found.
                 const bool first = !host_.MainWindowVisible();
                 if (first || opened->answered) {
                   services_.state.LinkState = opened->linkState;
                   services_.state.ProbeFailures = opened->probeFailures;
                 }
                 if (first && opened->portOpened) host_.SetStatusText(openText);
                 if (error) std::rethrow_exception(error);
                 if (*openFailure) std::rethrow_exception(*openFailure);
                 if (opened->answeredProbeOnly) {
                   services_.dialogs.ShowMessage(
                       this, tr("The drive on %1 answers the probe but not a read of who it "
                                "is (Pn000, Pn901): no connection was made.")
                                 .arg(port.statusName));
                   return;
                 }
                 if (!opened->answered) {
                   services_.dialogs.ShowMessage(this, tr("Connection time out"));
                   return;
                 }
                 host_.EnableOnlineMonitor();
                 host_.ConnectionMade(port, openText, opened->identity);
                 hide();
                 host_.ShowMainWindow();
               }));
  if (!started) btnConnect->setEnabled(true);
}

void TCommForm::btnFindClick() {
  if (search_->Running()) {
    // The ports close as soon as their exchange in flight is done; Done says when.
    search_->Cancel();
    btnFind->setEnabled(false);
    return;
  }
  // OK's own probes run: the port they opened would only be found busy.
  if (!btnConnect->isEnabled()) return;
  // The window's own port is held by its connection: probed, it would only be found busy. Every
  // name the list gives its device is left out, a link or the same path listed twice alike.
  const PortChoice connectedPort = host_.ConnectedPort();
  QStringList connected;  // as the list names it
  std::vector<QString> ports;
  for (const PortChoice& port : ports_) {
    // The numbered COM ports are there to be typed, not found: the system lists those it has.
    // A device server remembered from before may now serve other drives: it is only ever
    // opened when chosen.
    if (port.comNumber != 0 || port.portName.isEmpty() || IsNetworkChoice(port)) continue;
    if (SameDevice(port, connectedPort)) {
      connected << port.portName;
    } else {
      ports.push_back(port.portName);
    }
  }
  if (ports.empty()) {
    services_.dialogs.ShowMessage(
        this, !connected.isEmpty()
                  ? tr("There is no serial port but the connected one (%1) to look for a "
                       "drive on.")
                        .arg(connected.join(", "))
                  : tr("There is no serial port to look for a drive on."));
    return;
  }
  found_.clear();
  for (const QString& port : ports) found_ << tr("%1: looking...").arg(port);
  // After the ports searched, whose lines the search fills in by their place: the drive the
  // window works with, as its connection knows it.
  const DriveIdentity identity = host_.ConnectedIdentity();
  for (const QString& port : connected) {
    found_ << tr("%1: connected now, not asked (drive Pn000 %2, Pn901 %3)")
                  .arg(port, QString::fromStdString(ShownValue(kModelParameter, identity.model)),
                       QString::fromStdString(
                           ShownValue(kSoftwareVersionParameter, identity.version)));
  }
  lblFound->setText(found_.join('\n'));
  FitPortBox();
  // OK would open a port that is being probed; it waits until the search has ended.
  btnConnect->setEnabled(false);
  btnFind->setText(tr("Stop search"));
  search_->Start(ports);
}

void TCommForm::OnPortProbed(int index, const PortProbe& probe) {
  QString line;
  switch (probe.outcome) {
    case PortProbe::Outcome::Answered:
      line = tr("%1: drive Pn000 %2, Pn901 %3")
                 .arg(probe.port,
                      QString::fromStdString(ShownValue(kModelParameter, probe.identity.model)),
                      QString::fromStdString(
                          ShownValue(kSoftwareVersionParameter, probe.identity.version)));
      break;
    case PortProbe::Outcome::ProbeOnly:
      line = tr("%1: answers the probe but not a read of Pn000 and Pn901").arg(probe.port);
      break;
    case PortProbe::Outcome::NoAnswer:
      line = tr("%1: no answer").arg(probe.port);
      break;
    case PortProbe::Outcome::CannotOpen:
      line = probe.port + ": " + CoreText(probe.failure);
      break;
    case PortProbe::Outcome::Stopped:
      line = tr("%1: stopped").arg(probe.port);
      break;
  }
  if (index >= 0 && index < found_.size()) found_[index] = line;
  lblFound->setText(found_.join('\n'));
  FitPortBox();
}

void TCommForm::OnSearchDone(const std::vector<PortProbe>& probes) {
  btnFind->setEnabled(true);
  btnFind->setText(tr("Find drive"));
  btnConnect->setEnabled(true);
  if (search_->Cancelled()) return;
  const std::vector<PortProbe> answered = AnsweredProbes(probes);
  if (answered.empty()) {
    services_.dialogs.ShowMessage(
        this, tr("No drive answered on any of these ports:") + "\n" + found_.join('\n'));
    return;
  }
  // While connected, the working drive stays unless the user picks another: it comes first,
  // where the list's own choice stands.
  const PortChoice connected = host_.ConnectedPort();
  const bool working = !connected.Typed().isEmpty();
  if (answered.size() == 1 && !working) {
    ConnectTo(answered.front().port);
    return;
  }
  QStringList choices;
  if (working) {
    const DriveIdentity identity = host_.ConnectedIdentity();
    choices << tr("%1 — Pn000 %2, Pn901 %3, connected now")
                   .arg(connected.JournalName(),
                        QString::fromStdString(ShownValue(kModelParameter, identity.model)),
                        QString::fromStdString(
                            ShownValue(kSoftwareVersionParameter, identity.version)));
  }
  for (const PortProbe& probe : answered) {
    choices << tr("%1 — Pn000 %2, Pn901 %3")
                   .arg(probe.port,
                        QString::fromStdString(ShownValue(kModelParameter, probe.identity.model)),
                        QString::fromStdString(
                            ShownValue(kSoftwareVersionParameter, probe.identity.version)));
  }
  const QString question =
      working ? tr("Which drive do you work with? The first is the one connected now; another "
                   "one ends that connection.")
              : tr("A drive answered on each of these ports. Which one do you connect to?");
  const int chosen = services_.dialogs.ChooseOne(this, question, choices);
  if (working && chosen == 0) {
    // The connection there is goes on, with everything the window shows of it.
    hide();
    return;
  }
  const int drive = working ? chosen - 1 : chosen;
  if (chosen >= 0 && drive >= 0 && drive < static_cast<int>(answered.size())) {
    ConnectTo(answered[static_cast<std::size_t>(drive)].port);
  }
}

void TCommForm::ConnectTo(const QString& port) {
  const QString label = LabelOf(ports_, port);
  const int listed = ComboBox1->findText(label);
  if (listed >= 0) {
    ComboBox1->setCurrentIndex(listed);
  } else {
    ComboBox1->setEditText(label);
  }
  btnConnectClick();
}

void TCommForm::btnExitClick() {
  if (host_.MainWindowVisible()) {
    hide();
    return;
  }
  host_.CloseMainWindow();
}

void TCommForm::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers() == Qt::NoModifier && btnConnect->isEnabled()) {
    btnConnect->animateClick();
    return;
  }
  if (event->key() == Qt::Key_Escape && host_.MainWindowVisible()) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TCommForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // Hidden for good once a drive answered; before that, this window is the whole program.
  if (event->isAccepted() && !host_.MainWindowVisible() && !host_.IsClosed()) btnExitClick();
}

}  // namespace qalt
