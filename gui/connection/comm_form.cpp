// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/connection/comm_form.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/shared_state.h"
#include "gui/app/error_report.h"
#include "gui/app/window_flags.h"
#include "operations/connection_opening.h"
#include "serial/drive_session.h"

namespace qalt {

TCommForm::TCommForm(CommFormHost& host)
    : QWidget(nullptr, kWindowWithoutButtons | Qt::MSWindowsFixedSizeDialogHint), host_(host) {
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
  auto* ports = new QGridLayout(GroupBox1);
  ports->addWidget(Label1, 0, 0);
  ports->addWidget(ComboBox1, 0, 1);
  ports->addWidget(btnDemo, 1, 1, Qt::AlignLeft);
  ports->setColumnStretch(1, 1);

  btnConnect = new QPushButton(this);
  btnConnect->setObjectName("btnConnect");
  btnConnect->setDefault(true);
  btnExit = new QPushButton(this);
  btnExit->setObjectName("btnExit");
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
  RefreshPorts();
  // The keyboard starts in the port box: a typed name replaces the one shown, the arrows choose
  // among those listed, and Enter connects from anywhere. The box is first in the tab order too,
  // so Tab goes round the dialog once, never to OK twice.
  setFocusProxy(ComboBox1);
  Retranslate();

  UserDialogs& dialogs = host_.Dialogs();
  // The typed port name's own Enter: the combo box would otherwise keep it to itself.
  connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, btnConnect, &QPushButton::animateClick);
  connect(btnConnect, &QPushButton::clicked, this,
          Guarded(dialogs, this, [this] { btnConnectClick(); }));
  connect(btnDemo, &QPushButton::clicked, this, Guarded(dialogs, this, [this] { btnDemoClick(); }));
  connect(btnExit, &QPushButton::clicked, this, Guarded(dialogs, this, [this] { btnExitClick(); }));
}

void TCommForm::RefreshPorts() {
  ports_ = ListPortChoices();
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
  // Room for the text's margins and the drop-down arrow; the dialog grows with the box.
  const int arrow =
      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + metrics.averageCharWidth() * 2;
  ComboBox1->setMinimumWidth(longest + arrow);
  if (layout() != nullptr) layout()->activate();
}

void TCommForm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    // Adapters come and go while the program runs: the list is the system's of now.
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

void TCommForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void TCommForm::Retranslate() {
  setWindowTitle(tr("Connect"));
  GroupBox1->setTitle(tr("Select ComPort"));
  btnConnect->setText(tr("OK"));
  btnExit->setText(host_.MainWindowVisible() ? tr("Cancel") : tr("Exit"));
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
  DriveSession& session = host_.Session();
  if (session.Busy()) {
    // File > Connect... while the drive is being polled: connect right after the poll, rather
    // than ending the connection there is without opening another.
    btnConnect->setEnabled(false);
    session.WhenIdle("connect", [this] {
      RunReportingErrors(host_.Dialogs(), this, [this] {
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
  const bool started = host_.Session().Start(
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
      Reported(host_.Dialogs(), host_.DialogParent(),
               [this, port, opened, openFailure](std::exception_ptr error) {
                 btnConnect->setEnabled(true);
                 const QString openText = port.comNumber > 0
                                              ? "PortOpen=COM" + QString::number(port.comNumber)
                                              : "PortOpen=" + port.statusName;
                 // Until a drive answers, the connection there was stays, and with it what the
                 // window shows; the first Connect has none and says what the probes found.
                 const bool first = !host_.MainWindowVisible();
                 if (first || opened->answered) {
                   host_.State().LinkState = opened->linkState;
                   host_.State().ProbeFailures = opened->probeFailures;
                 }
                 if (first && opened->portOpened) host_.SetStatusText(openText);
                 if (error) std::rethrow_exception(error);
                 if (*openFailure) std::rethrow_exception(*openFailure);
                 if (opened->answeredProbeOnly) {
                   host_.Dialogs().ShowMessage(
                       this, tr("The drive on %1 answers the probe but not a read of who it "
                                "is (Pn000, Pn901): no connection was made.")
                                 .arg(port.statusName));
                   return;
                 }
                 if (!opened->answered) {
                   host_.Dialogs().ShowMessage(this, tr("Connection time out"));
                   return;
                 }
                 host_.EnableOnlineMonitor();
                 host_.ConnectionMade(port, openText, opened->identity);
                 hide();
                 host_.ShowMainWindow();
               }));
  if (!started) btnConnect->setEnabled(true);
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
