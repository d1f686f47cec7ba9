#pragma once

#include "libs/utils/Event.h"
#include "match/world/ColliderTriggerEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::physics
{
class Collider;
}

namespace Zarnok
{

class Unit;

/// A map area that reports units entering and leaving it. Two nested volumes keep a unit at the border from
/// flickering: entering the inner one counts as entering, leaving the outer one as leaving. Every collider below a
/// unit counts, whatever its layer, so a unit with several colliders is reported once per collider. Main thread.
class DangerZone final : public platform::core::Component
{
public:
	/// The inner volume.
	platform::core::Handle<ColliderTriggerEvents> interiorTrigger;
	/// The outer volume, enclosing the inner one.
	platform::core::Handle<ColliderTriggerEvents> exteriorTrigger;

	Event<DangerZone&, Unit&> onUnitEnters;
	Event<DangerZone&, Unit&> onUnitExits;

protected:
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnTriggerEnterInterior(platform::physics::Collider& other);
	void OnTriggerExitExterior(platform::physics::Collider& other);

	Event<platform::physics::Collider&>::Handler interiorHandler;
	Event<platform::physics::Collider&>::Handler exteriorHandler;
};

} // namespace Zarnok
