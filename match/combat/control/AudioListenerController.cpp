/*
 * Moves the audio listener's object along with a followed transform, plus a fixed offset. A change
 * of the observed unit swaps the death subscription and then the target, and late updates copy the
 * position from there. Both subscriptions capture this object, so they are removed before it goes
 * away.
 */
#include "match/combat/control/AudioListenerController.h"

#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "shell/core/ContainerHolder.h"

namespace Zarnok
{

void AudioListenerController::Awake()
{
	DependencyInjectionCore::ContainerHolder::Container().RegisterInstance<AudioListenerController>(
		platform::core::Handle<AudioListenerController>(this));
}

void AudioListenerController::OnDestroy()
{
	WatchDeath(nullptr);
	if (observedChanged != nullptr)
	{
		observedChanged->Remove(observedHandler);
		observedChanged = nullptr;
	}
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	if (container.IsRegistred<AudioListenerController>())
	{
		container.UnregisterInstance<AudioListenerController>(this);
	}
}

void AudioListenerController::Setup(Event<Unit&>& observedUnitChanged)
{
	// A repeated Setup leaves the former event first; otherwise its handler would stay subscribed
	// and its token would be lost.
	if (observedChanged != nullptr)
	{
		observedChanged->Remove(observedHandler);
	}
	observedChanged = &observedUnitChanged;
	observedHandler = observedUnitChanged.AddCallable([this](Unit& unit) { OnObservedUnitChanged(&unit); });
}

void AudioListenerController::OnObservedUnitChanged(Unit* unit)
{
	if (unit == nullptr)
	{
		target = nullptr;
		return;
	}
	WatchDeath(unit);
	SetTarget(&unit->GetTransform());
}

void AudioListenerController::WatchDeath(Unit* unit)
{
	// The handler is removed from the old unit before targetUnit and deathHandler are overwritten,
	// since both are needed to find it.
	if (Unit* previous = targetUnit.Get(); previous != nullptr && previous->Vitality() != nullptr)
	{
		previous->Vitality()->OnDied_Validated.Remove(deathHandler);
	}
	targetUnit = unit;
	if (unit != nullptr && unit->Vitality() != nullptr)
	{
		deathHandler = unit->Vitality()->OnDied_Validated.AddCallable(
			[this](const DamageInfoValidated&)
			{
				// Clearing the target makes MoveToTarget do nothing, which leaves the listener at
				// its last position.
				WatchDeath(nullptr);
				target = nullptr;
			});
	}
}

void AudioListenerController::SetTarget(platform::core::Transform* newTarget)
{
	target = newTarget;
	// Moves now instead of waiting for the next late update.
	MoveToTarget();
}

void AudioListenerController::LateUpdate()
{
	MoveToTarget();
}

void AudioListenerController::MoveToTarget()
{
	if (const platform::core::Transform* followed = target.Get())
	{
		GetTransform().SetPosition(followed->Position() + TargetOffset);
	}
}

} // namespace Zarnok
