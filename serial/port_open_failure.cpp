// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/port_open_failure.h"

#include <QtGlobal>

#include "core/translatable.h"

#ifdef Q_OS_UNIX
#include <errno.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>
#endif

namespace qalt {
namespace {

// Serial devices of the common distributions belong to it; advising membership of root would
// hand out far more than a serial port.
constexpr std::string_view kUsualSerialGroup = "dialout";

CoreMessage GroupMembershipHint(std::string_view ownerGroup) {
  const std::string group(ownerGroup.empty() || ownerGroup == "root" ? kUsualSerialGroup
                                                                     : ownerGroup);
  return FormatMessage(
      QALT_TRANSLATABLE("CoreText",
                        "Add your user to the group '%1' (sudo usermod -aG %1 $USER), then log "
                        "in again."),
      {group});
}

}  // namespace

CoreMessage PortOpenFailureMessage(std::string_view portName, std::string_view reason,
                                   bool accessDenied, std::string_view ownerGroup) {
  CoreMessage message = FormatMessage(QALT_TRANSLATABLE("CoreText", "Cannot open port %1: %2"),
                                      {std::string(portName), std::string(reason)});
#ifdef Q_OS_LINUX
  if (accessDenied) {
    // The reason is the system's own sentence; the advice follows it as a sentence of its own.
    message =
        FormatMessage(message.English().ends_with('.') ? QALT_TRANSLATABLE("CoreText", "%1 %2")
                                                       : QALT_TRANSLATABLE("CoreText", "%1. %2"),
                      {message, GroupMembershipHint(ownerGroup)});
  }
#else
  (void)accessDenied;
  (void)ownerGroup;
#endif
  return message;
}

DeviceAccess CheckDeviceAccess(const std::string& devicePath) {
  DeviceAccess access;
#ifdef Q_OS_UNIX
  // POSIX only: the permissions and owner group of the device file.
  struct stat status {};
  if (::stat(devicePath.c_str(), &status) != 0) return access;
  access.denied = ::access(devicePath.c_str(), R_OK | W_OK) != 0 && errno == EACCES;
  const long suggested = ::sysconf(_SC_GETGR_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 4096);
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(status.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
    access.ownerGroup = found->gr_name;
  }
#else
  (void)devicePath;
#endif
  return access;
}

}  // namespace qalt
