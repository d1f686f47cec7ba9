#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace FOW
{
class FogOfWarHideable;
}

namespace Zarnok
{

class Lootable;

/// The fog of war over a loot container: a static hideable on the container whose state the meshes of its look
/// (its stash or bag mesh controllers) follow. The first time an eye reaches it the hideable is switched off, so a
/// container once seen stays visible for the rest of the raid. Main thread only.
class LootableFogOfWar final : public platform::core::Component
{
public:
	/// Radius of the container's disc on the ground plane, metres.
	static constexpr float Radius = 0.5f;

	/// Gives container its hideable and binds the mesh controllers of its look; a container that has one already
	/// keeps it.
	static LootableFogOfWar& AddTo(Lootable& container);

	FOW::FogOfWarHideable* Hideable() const { return hideable.Get(); }

protected:
	void Update() override;
	void OnDestroy() override;

private:
	void OnHiddenStateChanged(bool isHidden);

	platform::core::Handle<FOW::FogOfWarHideable> hideable;
	Event<bool>::Handler stateHandler;
	bool seen = false;
};

} // namespace Zarnok
