#include "journal/drive_history.h"

#include "catalogue/sheet_fill.h"

namespace qalt {
namespace {

constexpr std::uint16_t kModelParameter = 0;
constexpr std::uint16_t kVersionParameter = 901;

}  // namespace

void DriveHistory::StartConnection(std::string port) {
  port_ = std::move(port);
  known_.clear();
}

std::string DriveHistory::LastKnown(std::uint16_t number) const {
  const auto found = known_.find(number);
  return found == known_.end() ? std::string() : found->second;
}

void DriveHistory::ParameterRead(std::uint16_t number, const std::string& valueText) {
  known_[number] = valueText;
}

void DriveHistory::ParameterWritten(std::uint16_t number, const std::string& valueText,
                                    bool accepted) {
  WriteRecord record;
  record.time = now_ ? now_() : std::string();
  record.port = port_;
  record.model = LastKnown(kModelParameter);
  record.version = LastKnown(kVersionParameter);
  record.parameter = number;
  record.before = LastKnown(number);
  record.after = valueText;
  record.shown = ShownValue(number, valueText);
  record.accepted = accepted;
  record.cause = cause_;
  record.backup = backup_;
  if (accepted) known_[number] = valueText;
  if (sink_) sink_(record);
}

}  // namespace qalt
