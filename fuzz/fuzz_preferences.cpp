// SPDX-License-Identifier: GPL-3.0-or-later
// The user's preferences file fed arbitrary contents, as a hand-edited qalt.ini: the program reads
// each value it keeps there as it does at start-up and takes only what it can use. The language is
// one of the two or the built-in one, the plot's height is a number, the Connect dialog
// preselects a port it can connect to (the port that answered last time, when the file names one
// the program wrote), the journal lies in the data folder the file names, else the default, and
// starts a new file at a size between one megabyte and the largest the program takes.
#include <QSettings>
#include <QString>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "gui/app/preferences.h"
#include "gui/connection/port_choice.h"
#include "storage/app_data.h"
#include "storage/window_language.h"

namespace {

using namespace qalt;

// The folder Qt takes the user's preferences from, for this process: qalt.ini is rewritten in it
// for each input.
class PreferencesFolder {
 public:
  PreferencesFolder() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString(scratch_.Path().string()));
    std::filesystem::create_directories(scratch_.Path() / kPreferencesOrganization);
  }

  void Write(std::string_view contents) {
    const std::string name =
        std::string(kPreferencesOrganization) + "/" + kPreferencesApplication + ".ini";
    const std::filesystem::path file = scratch_.Write(name, contents);
    // Qt reads a preferences file again only when its size or time changed: each input gets a time
    // of its own.
    std::filesystem::last_write_time(file, start_ + std::chrono::seconds(++written_));
  }

 private:
  fuzz::ScratchFolder scratch_{"fuzz_preferences"};
  std::filesystem::file_time_type start_ = std::filesystem::file_time_type::clock::now();
  long long written_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static PreferencesFolder folder;
  static const std::vector<PortChoice> ports = ListPortChoices();
  folder.Write(std::string_view(reinterpret_cast<const char*>(data), size));

  const Preferences preferences;
  constexpr std::int32_t kBuiltInLanguage = 7;
  const std::int32_t language = preferences.WindowLanguage(kBuiltInLanguage);
  if (language != 0 && language != 1 && language != kBuiltInLanguage) std::abort();
  preferences.PlotGridHeight();
  preferences.BackupBeforeOpen();

  // The Connect dialog: the remembered port, preselected by its label, is what Connect takes.
  const QString lastPort = preferences.LastPort();
  if (!lastPort.isEmpty()) {
    const QString label = LabelOf(ports, lastPort);
    const PortChoice chosen = ChoosePort(ports, label);
    chosen.JournalName();
    // A port as the program remembers it comes back as the same port.
    if (ChoosePort(ports, lastPort).Typed() == lastPort && chosen.Typed() != lastPort) {
      std::abort();
    }
  }

  const QString dataFolder = DataFolder();
  if (dataFolder.isEmpty()) std::abort();
  const QString chosenFolder = QSettings(QSettings::IniFormat, QSettings::UserScope,
                                         kPreferencesOrganization, kPreferencesApplication)
                                   .value("dataFolder")
                                   .toString();
  if (!chosenFolder.isEmpty() && dataFolder != chosenFolder) std::abort();
  if (!JournalPath().endsWith("/write-journal.jsonl")) std::abort();
  const std::uintmax_t journalSize = JournalSizeLimit();
  if (journalSize < 1024 * 1024 ||
      journalSize > std::uintmax_t(kLargestJournalMegabytes) * 1024 * 1024) {
    std::abort();
  }
  // qaltctl's language is the window's: the same choice read the same way.
  const std::int32_t windowLanguage = WindowLanguage();
  if (windowLanguage != 0 && windowLanguage != 1) std::abort();
  if (language != kBuiltInLanguage && windowLanguage != language) std::abort();
  return 0;
}
