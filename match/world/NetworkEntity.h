#pragma once

#include "platform/core/Component.h"
#include "platform/room/NetworkView.h"

#include <cstdint>

namespace Zarnok
{

class NetworkEntitiesManager;

/// Anything addressed across the room by the id of its networked view. The entity owns the view; whoever places
/// the entity in the room sets the id and registers the view with the room client. When it starts the entity
/// lists itself with the active NetworkEntitiesManager of its engine (none: it stays unlisted), and it removes
/// itself when destroyed. Main thread only.
class NetworkEntity : public platform::core::Component
{
public:
	/// The registry the entity listed itself with; nullptr before the start or when there was none.
	NetworkEntitiesManager* Manager = nullptr;

	platform::room::NetworkView& NetworkView() { return networkView; }
	const platform::room::NetworkView& NetworkView() const { return networkView; }
	int32_t ViewId() const { return networkView.ViewId(); }
	/// This client controls the entity's view.
	bool IsMine() const { return networkView.IsMine(); }

protected:
	void Start() override;
	void OnDestroy() override;

private:
	platform::room::NetworkView networkView;
};

} // namespace Zarnok
