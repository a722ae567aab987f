// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/failures.h"

#include "catalogue/drive_model.h"
#include "cli/auto_port.h"
#include "cli/drive_connection.h"
#include "core/usage_error.h"
#include "parameter_files/atomic_file.h"
#include "parameter_files/parameter_file_reader.h"
#include "protocol/drive_link.h"
#include "protocol/serial_backend.h"
#include "values/conversion_error.h"
#include "values/parameter_number.h"
#include "values/value_store.h"
#include "values/value_text.h"

namespace qalt::cli {

// Sorts whatever ends a command into a kind, an exit code and a message. Code that interprets
// drive data runs through InterpretDriveReplies or CheckedValueText, which raise DriveReplyError,
// because FailureOf judges by exception type alone and could not otherwise tell the drive's bad
// text from the user's. The resulting Failure goes to Complain for a full message, or its kind to
// FailureSummary for a few words.
void InterpretDriveReplies(const std::function<void()>& work) {
  try {
    work();
  } catch (const ConversionError& error) {
    // FailureOf has no clause for ConversionError: left as it is, it would not be reported as a
    // garbled reply with exit code 3.
    throw DriveReplyError("The drive sent a value that is not a number: " +
                          std::string(error.what()));
  } catch (const UnknownDriveModelError& error) {
    throw DriveReplyError(error.what());
  }
}

std::string ReadValueText(DriveLink& link, std::uint16_t number) {
  return CheckedValueText(number, link.ReadParameter(number));
}

std::string CheckedValueText(std::uint16_t number, std::string text) {
  // "None" is no value text, so it is let through by a test of its own; a reply such as "01G0"
  // fails both tests and throws.
  if (!IsValueText(text) && text != kMissingValue) {
    throw DriveReplyError("The drive sent '" + text + "' as the value of " + ParameterName(number) +
                          ", which is not a value text");
  }
  return text;
}

Failure FailureOf(const std::exception_ptr& thrown) {
  try {
    // Rethrowing gives the handlers the exception's real type back; `thrown` must not be null. The
    // first matching handler wins, so a new type goes above std::exception and above any base
    // class of its own that is listed.
    std::rethrow_exception(thrown);
  } catch (const UsageError& error) {
    return {FailureKind::kUsage, kExitUsage, error.what()};
  } catch (const ConnectionTimeOutError& error) {
    return {FailureKind::kNoAnswer, kExitDriveFault, error.what()};
  } catch (const NoDriveFoundError& error) {
    return {FailureKind::kNoAnswer, kExitDriveFault, error.what()};
  } catch (const SerialPortError& error) {
    return {FailureKind::kPortError, kExitDriveFault, error.what()};
  } catch (const DriveNotRespondingError& error) {
    return {FailureKind::kNotResponding, kExitDriveFault, error.what()};
  } catch (const DriveReplyError& error) {
    return {FailureKind::kGarbledReply, kExitDriveFault, error.what()};
  } catch (const ExchangeCancelled& error) {
    return {FailureKind::kStopped, kExitStopped, error.what()};
  } catch (const FileWriteError& error) {
    return {FailureKind::kFile, kExitUsage, error.what()};
  } catch (const ParameterFileError& error) {
    return {FailureKind::kFile, kExitUsage, error.what()};
  } catch (const std::exception& error) {
    return {FailureKind::kOther, kExitUsage, error.what()};
  } catch (...) {
    return {FailureKind::kOther, kExitUsage, "unknown error"};
  }
}

std::string FailureSummary(FailureKind kind) {
  switch (kind) {
    case FailureKind::kUsage:
      return "usage error";
    case FailureKind::kNoAnswer:
    case FailureKind::kNotResponding:
      return "not responding";
    case FailureKind::kPortError:
      return "port error";
    case FailureKind::kGarbledReply:
      return "garbled reply";
    case FailureKind::kFile:
      return "file error";
    case FailureKind::kStopped:
      return "stopped";
    // Leaves the switch for the general text below. Without a default label, a compiler that
    // checks enum switches can point out a kind added later.
    case FailureKind::kOther:
      break;
  }
  return "error";
}

void Complain(const Failure& failure, std::ostream& err) {
  switch (failure.kind) {
    case FailureKind::kUsage:
      err << "qaltctl: " << failure.message << " (see qaltctl --help)\n";
      return;
    // NoDriveFoundError has this kind too, so its message is also printed without the program's
    // name in front.
    case FailureKind::kNoAnswer:
      err << failure.message << '\n';
      return;
    default:
      err << "qaltctl: " << failure.message << '\n';
  }
}

}  // namespace qalt::cli
