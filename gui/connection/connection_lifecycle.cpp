// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/connection/connection_lifecycle.h"

#include <optional>

#include "catalogue/drive_model.h"
#include "core/shared_state.h"

namespace qalt {

// Pairs the watch's port with the identity its drive gave, and turns changes into signals. Made
// stores the identity that a later Reconnected is compared with.
ConnectionLifecycle::ConnectionLifecycle(DriveSession& session, SharedState& windowState,
                                         QObject* parent)
    : QObject(parent), windowState_(windowState), watch_(session, windowState) {
  connect(&watch_, &ConnectionWatch::Reconnected, this, [this](const DriveIdentity& identity) {
    // Compared before identity_ is overwritten, or a swapped drive would go unnoticed.
    const bool otherDrive = identity != identity_;
    identity_ = identity;
    emit Back(identity, otherDrive);
  });
}

DriveIdentity ConnectionLifecycle::ConnectedIdentity() const {
  // Disconnecting empties the watch's port but leaves identity_ filled, so the port decides.
  return watch_.Port().Typed().isEmpty() ? DriveIdentity{} : identity_;
}

void ConnectionLifecycle::Made(const PortChoice& port, const QString& openText,
                               const DriveIdentity& identity, bool windowInUse) {
  identity_ = identity;
  // Emitted before Connected changes the status, so directly connected slots still see the
  // previous port and status.
  if (windowInUse) emit StartingOver();
  watch_.Connected(port, openText);
}

bool ConnectionLifecycle::TakeModelOf(const DriveIdentity& identity, bool tabsShown) {
  if (!windowState_.InParameterMode() || !tabsShown) return false;
  // A model the program does not know keeps the tabs there are, as Parameter > Settings does.
  const std::optional<std::uint16_t> model = KnownDriveModel(identity.model);
  // True is returned only when DriveModel really changes.
  if (!model || *model == windowState_.DriveModel) return false;
  windowState_.DriveModel = *model;
  return true;
}

}  // namespace qalt
