// SPDX-License-Identifier: GPL-3.0-or-later
#include "serial/link_failure.h"

#include "protocol/drive_link.h"
#include "protocol/serial_backend.h"

namespace qalt {

// Rethrows the stored exception to sort it by type: the two link errors give their message as
// UTF-8 text, while null or another exception gives nothing.
std::optional<QString> LinkFailureOf(std::exception_ptr error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const SerialPortError& failure) {
    return QString::fromUtf8(failure.what());
  } catch (const DriveNotRespondingError& failure) {
    return QString::fromUtf8(failure.what());
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace qalt
