// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/parameter_search.h"
#include "core/translatable.h"
#include "editing/parameter_rules.h"
#include "gui/app/window_translators.h"
#include "gui/widgets/core_text.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "parameter_files/parameter_transfer.h"
#include "parameter_files/path_text.h"
#include "protocol/serial_backend.h"
#include "serial/port_open_failure.h"
#include "sim/simulated_serial_backend.h"
#include "support/gui_rig.h"
#include "values/conversion_error.h"
#include "values/value_store.h"

// Checks that messages raised by the core read right in English and in Traditional Chinese. Small
// helpers provoke real failures, catch the typed exception and hand back the message it carries;
// other rows build theirs directly. The data function pairs a message with its two expected texts,
// and the test compares them before, while and after the Chinese translators are installed. A last
// test takes one failure through the whole window. The declaration here lets QtTest carry a
// CoreMessage in a data column.
Q_DECLARE_METATYPE(qalt::CoreMessage)

namespace qalt {

namespace {

// The system's own words for a missing folder: they show as they are in every language.
QString NoSuchFile() {
  // Asked of the library instead of spelled out, because the wording differs between platforms.
  return QString::fromStdString(std::generic_category().message(ENOENT));
}

// The subfolder "missing" is never created, so both writing and opening this path fail. Going
// through UTF-16 keeps a folder name outside ASCII intact whatever the platform's narrow encoding
// is.
std::filesystem::path MissingFolderFile(const QString& folder) {
  return std::filesystem::path((folder + "/missing/drive.qalt").toStdU16String());
}

// Should the write not throw, the empty message returned fails the row's English comparison. An
// exception of another type is not caught here.
CoreMessage WriteFailureInto(const QString& folder) {
  try {
    WriteFileAtomically(MissingFolderFile(folder), "content");
  } catch (const FileWriteError& error) {
    return error.Message();
  }
  return {};
}

// Only the reader's error matters, so what a successful read would return is dropped.
CoreMessage OpenFailureOf(const std::filesystem::path& file) {
  try {
    ReadParameterFile(file);
  } catch (const ParameterFileError& error) {
    return error.Message();
  }
  return {};
}

// What a write to the demo drive throws once its cable is pulled.
CoreMessage DemoPortLoss() {
  ManualClock clock;
  DriveSimulator drive(clock);
  SimulatedSerialBackend port(drive, clock);
  // Opened first and then disconnected, so that the write meets a port that went away and not one
  // that was never open.
  port.Open({});
  port.Disconnect();
  try {
    port.Write(":R000\r");
  } catch (const SerialPortError& error) {
    return error.Message();
  }
  return {};
}

// Fills in by hand what a stopped upload reports: StoppedAfter(12, 304) stands for 12 parameters
// written, Pn304 the last.
UploadResult StoppedAfter(std::size_t written, std::uint16_t last) {
  UploadResult result;
  result.written = written;
  result.lastWritten = last;
  result.cancelled = true;
  return result;
}

// Formatting alone raises the refusal, so no file or folder is involved.
CoreMessage SaveRefusalOf(const ValueStore& store) {
  try {
    FormatParameterFile(store);
  } catch (const UnsavableValuesError& error) {
    return error.Message();
  }
  return {};
}

}  // namespace

class TestCoreText : public QObject {
  Q_OBJECT

 private slots:
  void messageInEitherLanguage_data();
  void messageInEitherLanguage();
  void failedSaveSaysWhyInChinese();

 private:
  // Held by the object so that the folder outlives the building of the rows; nothing may create
  // "missing" in it.
  QTemporaryDir dir_;
};

// QtTest finds this by its name, the test's plus _data, and runs the test once for each row.
void TestCoreText::messageInEitherLanguage_data() {
  QTest::addColumn<CoreMessage>("message");
  QTest::addColumn<QString>("english");
  QTest::addColumn<QString>("chinese");
  // Made by the same PathText from the same path as the failure, so quotes and separators need no
  // guess in the expected texts.
  const QString path = QString::fromStdString(PathText(MissingFolderFile(dir_.path())));
  QTest::newRow("file write failure")
      << WriteFailureInto(dir_.path()) << "Cannot write \"" + path + "\": " + NoSuchFile()
      << "無法寫入「" + path + "」：" + NoSuchFile();
  const std::filesystem::path absent = MissingFolderFile(dir_.path());
  QTest::newRow("file that does not open")
      << OpenFailureOf(absent)
      << "Parameter file \"" + path +
             "\" not loaded: it does not exist. Nothing was stored or written."
      << "未載入參數檔「" + path + "」：檔案不存在。沒有保存或寫入任何數值。";
  // Kept as a message with its two arguments, not as finished text: it is used alone in the next
  // row and again inside the upload row. The system's words, its second argument, stay as they are
  // in Chinese.
  const SerialPortError lost(FormatMessage(QALT_TRANSLATABLE("CoreText", "Serial port %1 lost: %2"),
                                           {"/dev/ttyUSB0", "Input/output error"}));
  QTest::newRow("lost port") << lost.Message()
                             << "Serial port /dev/ttyUSB0 lost: Input/output error"
                             << "序列埠 /dev/ttyUSB0 已中斷：Input/output error";
  QTest::newRow("demo drive's port lost") << DemoPortLoss() << "Serial port lost"
                                          << "序列埠已中斷";
  QTest::newRow("port that does not open")
      << PortOpenFailureMessage("COM3", "The device is busy.", false, "")
      << "Cannot open port COM3: The device is busy."
      << "無法開啟連接埠 COM3：The device is busy.";
  // The plural case, 12 "parameters were written"; the row after it has the singular with 1.
  QTest::newRow("upload stopped, many")
      << CancelledUploadMessage(StoppedAfter(12, 304))
      << "The upload was stopped: 12 parameters were written, the last of them Pn304. The drive "
         "now holds a mix of the file's values and its own."
      << "上傳已停止：已寫入 12 個參數，最後一個是 "
         "Pn304。驅動器現在同時保有檔案的數值與其原有的數值。";
  // The loss of the port within an upload: one message inside another, each part translated.
  UploadResult partway = StoppedAfter(1, 100);
  // The first two arguments are messages themselves. Were they flattened to English text first,
  // the Chinese sentence would hold English parts. The full stop after %1 belongs to the outer
  // template, so it changes to the Chinese one as well.
  QTest::newRow("port lost during an upload")
      << FormatMessage(QALT_TRANSLATABLE("CoreText",
                                         "%1. %2 The write of %3 was under way and may have "
                                         "reached the drive."),
                       {lost.Message(), StoppedUploadText(partway), "Pn101"})
      << "Serial port /dev/ttyUSB0 lost: Input/output error. The upload was stopped: 1 parameter "
         "was written, the last of them Pn100. The drive now holds a mix of the file's values and "
         "its own. The write of Pn101 was under way and may have reached the drive."
      << "序列埠 /dev/ttyUSB0 已中斷：Input/output error。上傳已停止：已寫入 1 個參數，最後一個是 "
         "Pn100。驅動器現在同時保有檔案的數值與其原有的數值。當時正在寫入 Pn101，該數值可能已寫入"
         "驅動器。";
  // Nothing was stored in this fresh store, so the refusal names the first parameter, Pn000.
  QTest::newRow("save of values never read")
      << SaveRefusalOf(ValueStore(CatalogueValueSets()))
      << "Pn000 has no value: it was never read from the drive. No file was written."
      << "Pn000 沒有數值：從未自驅動器讀取。未寫入任何檔案。";
  UploadResult refused;
  refused.refused = 304;
  refused.refusedText = "F448";
  QTest::newRow("refused write")
      << RefusalMessage(refused)
      << "The drive did not confirm the write of Pn304 (value F448). The upload stopped there: the "
         "parameters before Pn304 were written, Pn304 and the ones after it were not."
      << "驅動器未確認 Pn304 的寫入（數值 F448）。上傳已在此停止：Pn304 之前的參數已寫入，Pn304 "
         "及其後的參數未寫入。";
  QTest::newRow("entry out of range")
      << CoreMessage(std::string(RejectionMessage(100))) << "Out of range"
      << "不在允許範圍內";
  QTest::newRow("entry not a number")
      << ConversionError("12.5").Message() << "'12.5' is not a valid integer value"
      << "「12.5」不是有效的整數值";
  // The sheets taken as shown. Pn902 belongs to sheet 9, which is not among them, so its search
  // explains that instead of reporting a plain miss.
  const std::vector<int> sheets{0, 1, 2, 3};
  QTest::newRow("search miss") << SearchParameters("flux capacitor", sheets).notFound
                               << "No parameter matches \"flux capacitor\"."
                               << "沒有符合「flux capacitor」的參數。";
  QTest::newRow("parameter on a sheet not shown")
      << SearchParameters("Pn902", sheets).notFound
      << "Pn902 is on sheet Pn9xx, which this drive model does not show."
      << "Pn902 位於參數頁 Pn9xx，此驅動器機型不顯示該參數頁。";
}

void TestCoreText::messageInEitherLanguage() {
  QFETCH(CoreMessage, message);
  QFETCH(QString, english);
  QFETCH(QString, chinese);
  // English() is compared apart from CoreText, so a wrong source text can be told from a wrong
  // lookup.
  QCOMPARE(QString::fromStdString(message.English()), english);
  QCOMPARE(CoreText(message), english);
  {
    // Lives only in this block: leaving it takes the translators away again.
    WindowTranslators translators;
    translators.Install(kTraditionalChinese);
    QCOMPARE(CoreText(message), chinese);
    // An exception carries the same message.
    QCOMPARE(CoreText(static_cast<const std::exception&>(CoreError(message))), chinese);
  }
  // Back to English once the translators are gone. If they stayed installed, the next row would
  // fail at its first CoreText check.
  QCOMPARE(CoreText(message), english);
}

void TestCoreText::failedSaveSaysWhyInChinese() {
  test::GuiRig rig;
  rig.Connect();
  rig.MainForm.Action("Chinese")->trigger();
  QTemporaryDir dir;
  // The folder exists but its subfolder does not, so the save fails at the write, after the name
  // was given.
  rig.dialogs.filesToSave << dir.filePath("missing/drive.qalt");

  rig.MainForm.Action("Save2")->trigger();

  QCOMPARE(rig.dialogs.errors.size(), 1);
  const QString error = rig.dialogs.errors.front();
  // Compared in parts: the Chinese opening, the folder, and the system's words at the end. How the
  // rest of the path is spelled, such as its separators, is left open.
  QVERIFY2(error.startsWith("無法寫入「") && error.contains(dir.path()) &&
               error.endsWith("」：" + NoSuchFile()),
           qPrintable(error));
}

}  // namespace qalt

QTEST_MAIN(qalt::TestCoreText)
#include "tst_core_text.moc"
