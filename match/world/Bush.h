#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/ITriggerListener.h"

#include <vector>

namespace Zarnok
{

class Unit;

/// A bush hides the units inside it from those outside. On its trigger it hears the hit colliders of units (the
/// Units layer; the unit is found on the collider's object or above), tells each unit it entered or left before
/// listing or unlisting it, and shows the local observed unit half transparent while it is inside. Main thread.
class Bush final : public platform::core::Component, public platform::physics::ITriggerListener
{
public:
	/// The local observed unit's model alpha while it is inside.
	static constexpr float ObservedUnitAlpha = 0.5f;

	/// One entry per entry notice not yet matched by an exit, in order of entry; a unit despawned inside (which
	/// gives no exit) is dropped at the next notice.
	std::vector<platform::core::Handle<Unit>> unitsInside;

	void OnTriggerEnter(platform::physics::Collider& other) override;
	void OnTriggerExit(platform::physics::Collider& other) override;

protected:
	void OnDestroy() override;
};

} // namespace Zarnok
