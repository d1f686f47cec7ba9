#pragma once

#include "libs/utils/Event.h"
#include "match/combat/IFocusable.h"
#include "match/combat/ShootingConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace Zarnok
{

class Unit;

/// Whether the fog of war hides a unit from the local player, and the reach of a living observed unit's eyes.
class IFogVisibility
{
public:
	virtual ~IFogVisibility() = default;
	virtual bool IsHidden(const Unit& unit) const = 0;
	/// Full angle of the cone eye, degrees.
	virtual float VisionCone() const = 0;
	/// Radius of the circle eye while the observed unit lives, metres.
	virtual float VisionCircle() const = 0;
};

/// Picks every frame the one unit the local player most likely aims at: among the living, visible, focusable units
/// inside the hero's vision cone (or inside its vision circle up to 120 degrees off its facing) it weighs nearness
/// and closeness to the aim direction. The hero itself is never a candidate. Lives under the hero. Targets that
/// are destroyed read as none. Main thread only.
class FocusController final : public platform::core::Component
{
public:
	static constexpr float CircleValidAngle = 120.0f;

	/// Vision cone without a fog of war, degrees.
	static constexpr float DefaultVisionCone = 120.0f;

	/// The aiming distance (the weapon's aim distance).
	float Distance = 0.0f;

	/// units: every unit of the raid (the units manager's list); fog: hidden units and the eyes' cone and circle,
	/// none treats every unit as visible inside DefaultVisionCone without a circle. Both must outlive the
	/// controller. The hero is the Unit among the parents (or on this object).
	void Setup(const std::vector<Unit*>& units, const IFogVisibility* fog);
	void SetupConfiguration(const FocusConfiguration& config) { configuration = config; }
	void SetDirection(platform::math::Vector3 direction) { aimDirection = direction; }
	platform::math::Vector3 Direction() const { return aimDirection; }

	/// One pick; Update runs it every frame while enabled.
	void UpdateTarget();
	float CalculateWeight(const IFocusable& candidate) const;
	/// Raises exactly one event when the focus changes: lost (none now), changed (both), gained (none before).
	void SetFocused(IFocusable* newTarget);

	/// The best candidate of the last pick.
	IFocusable* Target() const { return best.Get(); }
	/// The focused target (drives the events).
	IFocusable* Focused() const { return focused.Get(); }
	Unit* Hero() const { return hero; }

	Event<IFocusable&> OnFocusGain;
	Event<IFocusable&, IFocusable&> OnFocusChanged;
	Event<IFocusable&> OnFocusLost;

protected:
	void Awake() override;
	void Update() override;

private:
	bool IsCandidate(const Unit& unit, platform::math::Vector3 facing) const;

	const std::vector<Unit*>* allUnits = nullptr;
	const IFogVisibility* fogVisibility = nullptr;
	Unit* hero = nullptr;
	FocusConfiguration configuration;
	platform::math::Vector3 aimDirection;
	platform::core::Handle<IFocusable> focused;
	platform::core::Handle<IFocusable> best;
	std::vector<Unit*> targetableUnits;
};

} // namespace Zarnok
