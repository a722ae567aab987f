// SPDX-License-Identifier: GPL-3.0-or-later
// qalt-guide-pictures OUTPUT_FOLDER: takes the pictures of the user guide (docs/guide.md). Runs
// the real windows against the simulated drive, steps through them as a user would, and saves
// each window as it looks (QWidget::grab) as a PNG file; with --dark, under a dark palette. With
// --locale NAME (zh_TW, en_US) it takes the window as a first start on a system of that locale
// shows it instead: the Connect dialog, a menu over a sheet, a message box and the monitor. Run it
// headless through scripts/guide_pictures.sh.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "gui/monitor/trend_plot.h"
#include "gui/parameter_files/compare_commands.h"
#include "gui/parameter_files/compare_form.h"
#include "gui/parameter_files/progress_form.h"
#include "gui/report/report_commands.h"
#include "gui/report/report_form.h"
#include "gui/widgets/error_report.h"
#include "printing/report_painter.h"
#include "support/dark_palette.h"
#include "support/grid_steps.h"
#include "support/gui_rig.h"

using namespace std::chrono_literals;

namespace qalt {
namespace {

// The size of the main window in every picture: large enough for a sheet's columns.
constexpr QSize kMainWindowSize(1000, 660);
// Monitor ticks before its picture: the plot's whole minute of the 200 ms poll.
constexpr int kMonitorTicks = 300;
// The parameter edited, and refused, in the pictures.
constexpr std::uint16_t kEdited = 100;

class GuidePictures {
 public:
  explicit GuidePictures(const QString& folder) : folder_(folder) {}
  // The program's first start on a system of `locale`: no language chosen yet, so it takes the
  // locale's.
  GuidePictures(const QString& folder, const QLocale& locale) : folder_(folder), rig_(locale) {}

  void TakeAll() {
    Connect();
    Sheets();
    EditAndRefusals();
    SaveAndOpen();
    Compare();
    Report();
    Monitor();
  }

  // The window in the language it starts in: the Connect dialog, the Parameter menu open over
  // a sheet, the box of an entry out of range and the monitor.
  void TakeInStartLanguage() {
    Connect();
    rig_.MainForm.Action("Setup_Parameters")->trigger();
    ChooseTab("Pn1xx");
    SaveWithMenuOpen("Parameters", "menu");
    OutOfRangeBox("message");
    Monitor();
  }

 private:
  void Save(QWidget& window, const QString& name) {
    QCoreApplication::processEvents();
    Save(window.grab(), name);
  }

  void Save(const QPixmap& picture, const QString& name) {
    const QString path = folder_.filePath(name + ".png");
    if (!picture.save(path)) throw std::runtime_error("cannot write " + path.toStdString());
    std::printf("%s\n", qPrintable(path));
  }

  // The main window with a menu of its bar open: the menu is a window of its own, so it is
  // grabbed apart and laid over the main window where it opened.
  void SaveWithMenuOpen(const char* menuName, const QString& name) {
    TMainForm& window = rig_.MainForm;
    QMenuBar* bar = window.menuBar();
    QMenu* menu = bar->findChild<QMenu*>(QString::fromLatin1(menuName));
    if (!menu) throw std::runtime_error(std::string("no menu ") + menuName);
    const QPoint under = bar->mapTo(&window, bar->actionGeometry(menu->menuAction()).bottomLeft());
    bar->setActiveAction(menu->menuAction());
    menu->popup(window.mapToGlobal(under));
    QCoreApplication::processEvents();
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    painter.drawPixmap(under, menu->grab());
    painter.end();
    menu->hide();
    bar->setActiveAction(nullptr);
    Save(picture, name);
  }

  // An entry outside the edited parameter's limits: the box the program shows.
  void OutOfRangeBox(const QString& name) {
    const qsizetype before = rig_.dialogs.errors.size() + rig_.dialogs.messages.size();
    test::EnterValue(rig_, kEdited, "99999");
    const QStringList said = rig_.dialogs.errors + rig_.dialogs.messages;
    if (said.size() == before) throw std::runtime_error("the entry out of range was taken");
    QMessageBox box(QMessageBox::Information, TMainForm::kCaption, said.last(), QMessageBox::Ok,
                    &rig_.MainForm);
    box.show();
    Save(box, name);
    box.close();
  }

  void Connect() {
    TCommForm& dialog = *rig_.MainForm.CommForm();
    dialog.show();
    Save(dialog, "connect");
    rig_.Connect();
    TMainForm& window = rig_.MainForm;
    window.showNormal();
    window.resize(kMainWindowSize);
  }

  // The same sheet with the window in Chinese, as View > Language shows it, then in English.
  void Sheets() {
    rig_.MainForm.Action("Setup_Parameters")->trigger();
    ChooseTab("Pn1xx");
    rig_.MainForm.Action("Chinese")->trigger();
    Save(rig_.MainForm, "sheet-chinese");
    rig_.MainForm.Action("English")->trigger();
    Save(rig_.MainForm, "sheet-english");
  }

  void EditAndRefusals() {
    QLineEdit* editor = test::StartEntry(rig_, kEdited);
    if (!editor) throw std::runtime_error("no editor opened on Pn100");
    editor->selectAll();
    QTest::keyClicks(editor, "50");
    Save(rig_.MainForm, "edit");
    QTest::keyClick(editor, Qt::Key_Return);

    OutOfRangeBox("out-of-range");

    // A value the drive refuses stays amber, and the status bar names the parameter.
    rig_.drive.Faults().refuseWrites.insert(kEdited);
    test::EnterValue(rig_, kEdited, "30");
    // The amber shows once the selection has moved on.
    rig_.MainForm.grdPnxxxSheet()->setCurrentCell(test::RowOf(kEdited + 2), 1);
    Save(rig_.MainForm, "refused");
    rig_.drive.Faults().refuseWrites.clear();
    test::EnterValue(rig_, kEdited, "40");
  }

  void SaveAndOpen() {
    const QString file = QDir(files_.path()).filePath("drive.qalt");
    rig_.dialogs.filesToSave << file;
    PictureHalfWay(*rig_.MainForm.SavePmForm(), "save-progress",
                   [this] { rig_.MainForm.Action("Save2")->trigger(); });
    rig_.dialogs.filesToOpen << file;
    PictureHalfWay(*rig_.MainForm.OpenPmForm(), "open-progress",
                   [this] { rig_.MainForm.Action("Open2")->trigger(); });
  }

  // Two values changed since the file Save wrote, compared with it, one of them checked.
  void Compare() {
    test::EnterValue(rig_, 101, "300");
    test::EnterValue(rig_, 104, "250");
    rig_.dialogs.filesToOpen << QDir(files_.path()).filePath("drive.qalt");
    rig_.MainForm.Action("CompareWithFile")->trigger();
    TCompareForm& compare = *rig_.MainForm.Comparing()->Form();
    if (!compare.isVisible()) throw std::runtime_error("Compare with File showed no window");
    compare.SetChecked(101, true);
    Save(compare, "compare");
    compare.close();
  }

  // File > Report... after the edits and the comparison's writes, with a note; and the first
  // page of its PDF.
  void Report() {
    rig_.MainForm.Action("Report1")->trigger();
    TReportForm* report = rig_.MainForm.Reporting()->Form();
    if (!report || !report->isVisible()) throw std::runtime_error("Report showed no window");
    report->note->setPlainText("Gains of axis 2 tuned for the press on line 4.");
    Save(*report, "report");
    Save(QPixmap::fromImage(ReportPageImage(report->Report(), 1, 96)), "report-page");
    report->close();
  }

  // Runs a command and saves its progress window once the bar has passed the middle.
  void PictureHalfWay(ProgressForm& progress, const QString& name,
                      const std::function<void()>& command) {
    bool taken = false;
    const QMetaObject::Connection watch =
        QObject::connect(progress.ProgressBar1, &QProgressBar::valueChanged, [&](int position) {
          if (!taken && position >= 50 && progress.isVisible()) {
            Save(progress, name);
            taken = true;
          }
        });
    command();
    QObject::disconnect(watch);
    if (!taken) throw std::runtime_error(name.toStdString() + ": the bar never passed 50");
  }

  void Monitor() {
    rig_.MainForm.Action("Online_Monitor")->trigger();
    for (int tick = 0; tick < kMonitorTicks && rig_.MainForm.Timer1()->isActive(); ++tick) {
      rig_.clock.Advance(200ms);
      RunReportingErrors(rig_.dialogs, &rig_.MainForm, [this] { rig_.MainForm.Timer1Timer(); });
    }
    Save(rig_.MainForm, "monitor");
  }

  void ChooseTab(const QString& caption) {
    const qsizetype index = rig_.MainForm.ParaTabControl()->TabCaptions().indexOf(caption);
    if (index < 0) throw std::runtime_error("no tab " + caption.toStdString());
    rig_.MainForm.ParaTabControl()->Tabs()->setCurrentIndex(int(index));
  }

  QDir folder_;
  QTemporaryDir files_;
  test::GuiRig rig_;
};

}  // namespace
}  // namespace qalt

namespace {

// A dark system palette as a desktop's dark theme gives one, for pictures of the windows under it.
void UseDarkPalette(QApplication& application) {
  application.setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(qalt::test::DarkPalette());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = application.arguments().mid(1);
  const bool dark = arguments.removeAll("--dark") > 0;
  QString locale;
  const qsizetype localeAt = arguments.indexOf("--locale");
  if (localeAt >= 0 && localeAt + 1 < arguments.size()) {
    locale = arguments.takeAt(localeAt + 1);
    arguments.removeAt(localeAt);
  }
  if (arguments.size() != 1 || arguments.front().startsWith("--")) {
    std::fprintf(stderr, "Usage: qalt-guide-pictures [--dark] [--locale NAME] OUTPUT_FOLDER\n");
    return 2;
  }
  const QString folder = arguments.front();
  if (dark) UseDarkPalette(application);
  try {
    QDir().mkpath(folder);
    if (locale.isEmpty()) {
      qalt::GuidePictures(folder).TakeAll();
    } else {
      qalt::GuidePictures(folder, QLocale(locale)).TakeInStartLanguage();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qalt-guide-pictures: %s\n", error.what());
    return 1;
  }
  return 0;
}
