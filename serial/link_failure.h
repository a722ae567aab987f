// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace qalt {

// Why the connection to the drive is gone, when `error` says so: the port vanished or failed, or
// the drive stopped answering. Other errors (a refused value, a garbled reply, a file) leave the
// connection as it was and give nothing.
std::optional<QString> LinkFailureOf(std::exception_ptr error);

}  // namespace qalt
