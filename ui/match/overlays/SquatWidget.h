#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/match/overlays/LocalHeroFollower.h"

namespace platform::core
{
class SceneObject;
}

namespace Zarnok
{
class Unit;
class UnitMovementController;
} // namespace Zarnok

namespace Zarnok::UI
{

/// The squat indicator of the controls overlay: one of two objects shown while the local hero squats or stands.
/// Follows the players manager's local hero while enabled and keeps no subscription while disabled. Main thread
/// only.
class SquatWidget final : public platform::core::Component
{
public:
	/// Shown while the hero squats; set in the template.
	platform::core::Handle<platform::core::SceneObject> squattingState;
	/// Shown while the hero stands; set in the template.
	platform::core::Handle<platform::core::SceneObject> standState;

	/// Activates squattingState when squatting, standState otherwise.
	void RefreshState(bool squatting);
	/// The hero whose squat state is shown; null without one.
	Unit* Hero() const { return unit.Get(); }

protected:
	/// Asserts that the template set both state objects.
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void OnAssigned(Unit* hero);
	void OnUnassigned();
	void OnSquattingChanged(bool squatting);
	/// Removes the squat handler from the followed hero (when it still lives) and forgets it.
	void Unfollow();

	LocalHeroFollower follower;
	platform::core::Handle<Unit> unit;
	platform::core::Handle<UnitMovementController> movement;
};

} // namespace Zarnok::UI
