#pragma once

#include "match/combat/IFocusable.h"
#include "match/combat/ShootingConfig.h"
#include "match/combat/Weapon.h"
#include "match/world/UnitMovementInput.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <array>
#include <limits>

namespace Zarnok
{

/// What the player's controls and the hero report for one frame.
struct PlayerControlFrame
{
	/// "Move" and "Look" as read this frame (x = world x, y = world z).
	platform::math::Vector2 move;
	platform::math::Vector2 look;
	/// "PressFire" and "Melee" in progress.
	bool pressFire = false;
	bool melee = false;
	/// Seconds since the scene loaded, and of the last frame.
	float sceneTime = 0.0f;
	float deltaTime = 0.0f;
	platform::math::Vector3 unitPosition;
	/// The focus controller's best candidate, or none.
	const IFocusable* focusTarget = nullptr;
	/// Of the current weapon.
	float firstShotDelay = 0.0f;
	WeaponAutoAimSettings weaponAimAssist;
};

/// What the hero does this frame.
struct PlayerControlResult
{
	UnitMovementInput movement;
	/// The weapon host's trigger.
	bool fireIsOn = false;
	/// Start a melee attack (the attack keeps its own cooldown).
	bool meleeAttack = false;
};

/// The local player's control, frame by frame: smooths the aim stick, holds the last aim for a while after release,
/// snaps the aim toward a tapped target, bends a held aim toward the focused target, turns to the move direction,
/// and decides fire and melee from holds and taps. Targets are engine objects. The player controller feeds it.
/// Main thread only.
class PlayerControlStep
{
public:
	/// A tap pending this long after the first-shot delay is dropped.
	static constexpr float TapRememberTime = 0.3f;
	/// The input system's default tap time: holds shorter than this never fire or attack by holding.
	static constexpr float TapTime = 0.2f;
	/// Aim-assist values used while the debug switch is on.
	static constexpr float DebugWorkingAngle = 40.0f;

	explicit PlayerControlStep(AimAssistConfiguration aimAssist) : aimAssistConfig(std::move(aimAssist)) {}

	/// Settings (seconds): how long the last aim holds after the stick is released, and after a snap or a shot at
	/// the focused target.
	float turnToMoveDirUsualDelay = 0.0f;
	float turnToMoveDirAfterSnapDelay = 0.0f;
	bool useDebugAimAssist = false;
	float debugAimAssistIntensity = 0.0f;

	/// "TapFire" and "TapMelee" performed; focused is the focus controller's target.
	void OnFireTap(float sceneTime, IFocusable* focused);
	void OnMeleeTap(IFocusable* focused);
	/// The weapon fired; hasFocusTarget tells whether the focus controller has a target.
	void OnWeaponShot(float sceneTime, bool hasFocusTarget);
	PlayerControlResult Step(const PlayerControlFrame& frame);

	bool WantFire() const { return wantFire; }
	bool DidTapMelee() const { return didTapMelee; }
	bool DidShootTap() const { return didShootTap; }
	/// The target the aim turns toward; none once it is destroyed.
	const IFocusable* TargetToSnapTo() const { return targetToSnapTo.Get(); }

	/// o bent toward the target at t seen from p by the working angle and intensity of settings.
	static platform::math::Vector3 GetAssistedDirection(platform::math::Vector3 o, platform::math::Vector3 p,
	                                                    platform::math::Vector3 t, WeaponAutoAimSettings settings,
	                                                    const AimAssistConfiguration& config);

private:
	struct AimDecision
	{
		platform::math::Vector2 dir;
		bool looking = false;
	};

	AimDecision DecideAim(platform::math::Vector2 look, float sceneTime, float deltaTime);
	platform::math::Vector2 SmoothLook(platform::math::Vector2 look, float deltaTime);
	bool DecideFire(const PlayerControlFrame& frame, float dirLength);
	bool DecideMelee(const PlayerControlFrame& frame, float dirLength);
	platform::math::Vector3 Snap(platform::math::Vector3 aim, const PlayerControlFrame& frame);

	AimAssistConfiguration aimAssistConfig;
	std::array<platform::math::Vector2, 5> prevLookDirections{};
	platform::math::Vector2 prevLookJoystickDir;
	platform::math::Vector2 smoothedDir;
	// Never, so a hero that spawns right after the scene loads turns to its path at once.
	float lastTimeLooked = -std::numeric_limits<float>::infinity();
	float lastTimeSnapToTarget = -std::numeric_limits<float>::infinity();
	float wantFireTimer = 0.0f;
	float wantMeleeTimer = 0.0f;
	int ringBufferIndex = 0;
	bool wantFire = false;
	bool wantMelee = false;
	bool didShootTap = false;
	float shootTapTime = 0.0f;
	platform::core::Handle<IFocusable> targetToSnapTo;
	bool didTapMelee = false;
};

} // namespace Zarnok
