/*
 * Lets a container's meshes follow its hideable until it is first seen. State changes arrive
 * through the event and are remembered in seen; the next Update then disables the hideable.
 */
#include "match/ai/fog/LootableFogOfWar.h"

#include "match/ai/fog/FogOfWarHideable.h"
#include "match/world/HideableObjectsController.h"
#include "match/world/Lootable.h"
#include "platform/core/SceneObject.h"

namespace Zarnok
{

LootableFogOfWar& LootableFogOfWar::AddTo(Lootable& container)
{
	platform::core::SceneObject& object = container.Object();
	if (LootableFogOfWar* existing = object.GetComponent<LootableFogOfWar>())
	{
		return *existing;
	}
	LootableFogOfWar& fog = object.AddComponent<LootableFogOfWar>();
	FOW::FogOfWarHideable& own = object.AddComponent<FOW::FogOfWarHideable>();
	own.SetRadius(Radius);
	own.SetIsStatic(true);
	own.UpdateStaticPosition();
	fog.hideable = own;
	fog.stateHandler = own.onStateChanged.AddCallable([&fog](bool isHidden) { fog.OnHiddenStateChanged(isHidden); });
	// Applies the current state by hand, as the subscription only brings later changes.
	fog.OnHiddenStateChanged(own.IsHidden());
	return fog;
}

void LootableFogOfWar::OnHiddenStateChanged(bool isHidden)
{
	// Looked up at each change, so mesh controllers added after AddTo follow as well.
	for (HideableObjectsController* meshes : Object().GetComponentsInChildren<HideableObjectsController>(true))
	{
		meshes->OnHiddenStateChanged(isHidden);
	}
	seen = seen || !isHidden;
}

void LootableFogOfWar::Update()
{
	// Switched off here, not in the state event: the event comes while the fog world walks its hideables.
	FOW::FogOfWarHideable* own = hideable.Get();
	if (seen && own != nullptr && own->Enabled())
	{
		own->SetEnabled(false);
	}
}

// The handler holds a reference to this component, so it must not stay subscribed on a hideable
// that lives longer.
void LootableFogOfWar::OnDestroy()
{
	if (FOW::FogOfWarHideable* own = hideable.Get())
	{
		own->onStateChanged.Remove(stateHandler);
	}
}

} // namespace Zarnok
