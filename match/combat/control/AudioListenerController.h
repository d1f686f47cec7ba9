#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

namespace platform::core
{
class Transform;
}

namespace Zarnok
{

class Unit;
struct DamageInfoValidated;

/// Keeps its object (the one with the scene's audio listener) above the unit the local player observes, so that
/// positional sounds are heard from there; when that unit dies the listener stays where it was. Registered in the
/// root container while it lives; it unsubscribes and leaves the container when destroyed. Main thread only.
class AudioListenerController final : public platform::core::Component
{
public:
	platform::math::Vector3 TargetOffset{0.0f, 1.0f, 0.0f};

	/// Follows every change of the observed unit from now on; the event must outlive the controller.
	void Setup(Event<Unit&>& observedUnitChanged);
	/// Follows target and moves there at once.
	void SetTarget(platform::core::Transform* target);
	platform::core::Transform* Target() const { return target.Get(); }

	void OnObservedUnitChanged(Unit* unit);

protected:
	void Awake() override;
	void LateUpdate() override;
	void OnDestroy() override;

private:
	void WatchDeath(Unit* unit);
	void MoveToTarget();

	platform::core::Handle<platform::core::Transform> target;
	platform::core::Handle<Unit> targetUnit;
	Event<const DamageInfoValidated&>::Handler deathHandler;
	Event<Unit&>* observedChanged = nullptr;
	Event<Unit&>::Handler observedHandler;
};

} // namespace Zarnok
