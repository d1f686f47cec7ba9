/*
 * Turns one frame of input into movement, fire and melee decisions. Taps and shots arrive between
 * frames through the On methods, which leave flags, times and a snap target for the next Step to
 * use. Step first settles the aim, then decides melee and fire from its length, and only then
 * bends the aim by snapping, assist or the move direction. Each of these writes its result back to
 * prevLookJoystickDir, the aim that is held once the stick is released.
 */
#include "match/combat/control/PlayerControlStep.h"

#include "platform/math/Mathf.h"

namespace Zarnok
{

using platform::math::Mathf;
using platform::math::Vector2;
using platform::math::Vector3;

namespace
{

constexpr float MinAimLength = 0.2f;
constexpr float SmoothingAngle = 10.0f;
// Units of the aim vector per second, not degrees.
constexpr float SnapSpeed = 10.0f;
constexpr float SnapDoneAngle = 1.0f;
constexpr float MinGaz = 0.2f;

Vector3 Ground(Vector2 v)
{
	return {v.x, 0.0f, v.y};
}

Vector2 Flat(Vector3 v)
{
	return {v.x, v.z};
}

} // namespace

void PlayerControlStep::OnFireTap(float sceneTime, IFocusable* focused)
{
	didShootTap = true;
	shootTapTime = sceneTime;
	// The snap lasts until the aim is within SnapDoneAngle, the stick is moved or the target is
	// destroyed. A tap without a focus clears an earlier snap.
	targetToSnapTo = focused;
}

void PlayerControlStep::OnMeleeTap(IFocusable* focused)
{
	didTapMelee = true;
	targetToSnapTo = focused;
}

void PlayerControlStep::OnWeaponShot(float sceneTime, bool hasFocusTarget)
{
	didShootTap = false;
	if (hasFocusTarget)
	{
		lastTimeSnapToTarget = sceneTime;
	}
}

PlayerControlResult PlayerControlStep::Step(const PlayerControlFrame& frame)
{
	Vector3 move = Ground(frame.move);
	// Must come before DecideAim: refreshing the time while a snap is pending makes DecideAim keep
	// the held aim that Snap is turning.
	if (targetToSnapTo.IsAlive())
	{
		lastTimeSnapToTarget = frame.sceneTime;
	}
	const AimDecision aim = DecideAim(frame.look, frame.sceneTime, frame.deltaTime);
	const float dirLength = aim.dir.Magnitude();

	PlayerControlResult result;
	result.meleeAttack = DecideMelee(frame, dirLength);
	// A fire tap keeps the trigger on across frames until OnWeaponShot reports the shot or the tap
	// expires below.
	result.fireIsOn = DecideFire(frame, dirLength) || didShootTap;

	Vector3 aimDirection = Snap(Ground(aim.dir), frame);
	if (aim.looking && frame.focusTarget != nullptr && frame.pressFire && !didShootTap)
	{
		const WeaponAutoAimSettings settings = useDebugAimAssist
		                                           ? WeaponAutoAimSettings{DebugWorkingAngle, debugAimAssistIntensity}
		                                           : frame.weaponAimAssist;
		aimDirection = GetAssistedDirection(aimDirection, frame.unitPosition, frame.focusTarget->FocusPosition(),
		                                    settings, aimAssistConfig);
		prevLookJoystickDir = Flat(aimDirection);
	}
	// With a first-shot delay of 0.5, the tap is dropped once more than 0.8 seconds have passed.
	if (didShootTap && frame.sceneTime - shootTapTime > frame.firstShotDelay + TapRememberTime)
	{
		didShootTap = false;
	}
	if (!aim.looking && !frame.pressFire && move.SqrMagnitude() > 1e-4f)
	{
		aimDirection = move.Normalized();
		prevLookJoystickDir = Flat(aimDirection);
	}

	// The throttle is kept within [0.2, 1] so a diagonal key pair or a stick corner never outruns the speed stat.
	const float moveLength = move.Magnitude();
	// No input stays at 0, while a faint push of 0.05 is raised to 0.2.
	float gaz = moveLength > 0.0f ? Mathf::Clamp(moveLength, MinGaz, 1.0f) : 0.0f;
	// Only overlong input is scaled: (1, 1) becomes about (0.71, 0.71), and shorter vectors keep
	// their length.
	if (move.SqrMagnitude() > 1.0f)
	{
		move = move / moveLength;
	}
	result.movement = {move, aimDirection, gaz, aim.looking};
	return result;
}

PlayerControlStep::AimDecision PlayerControlStep::DecideAim(Vector2 look, float sceneTime, float deltaTime)
{
	if (Vector2::IsApproximatelyZero(look))
	{
		// A held aim is reported as looking, so Step doesn't turn the hero to its path, and its
		// length still counts for fire and melee.
		if (sceneTime - lastTimeLooked < turnToMoveDirUsualDelay ||
		    sceneTime - lastTimeSnapToTarget < turnToMoveDirAfterSnapDelay)
		{
			return {prevLookJoystickDir, true};
		}
		return {look, false};
	}
	lastTimeLooked = sceneTime;
	return {SmoothLook(look, deltaTime), true};
}

Vector2 PlayerControlStep::SmoothLook(Vector2 look, float deltaTime)
{
	constexpr int RingSize = static_cast<int>(std::tuple_size_v<decltype(prevLookDirections)>);
	if ((look - prevLookJoystickDir).SqrMagnitude() >= 1e-10f)
	{
		prevLookDirections[static_cast<std::size_t>(ringBufferIndex % RingSize)] = look;
		++ringBufferIndex;
	}
	prevLookJoystickDir = look;

	Vector2 sum = look;
	for (int k = 1; k < RingSize; ++k)
	{
		// Walks back from the newest entry. The second modulo handles negative values: index 0
		// with k = 1 gives -1, which wraps to 4.
		const int index = ((ringBufferIndex - k) % RingSize + RingSize) % RingSize;
		const Vector2 entry = prevLookDirections[static_cast<std::size_t>(index)];
		// Stops at the first entry too far from the current direction, so that a quick turn isn't
		// averaged with where the stick pointed before.
		if (Vector2::Angle(entry, look) > SmoothingAngle)
		{
			break;
		}
		sum += entry;
	}
	const Vector2 average = sum.Normalized() * look.Magnitude();
	// Large turns are taken over at once; small ones are eased, by 20% of the gap in a 0.02 second
	// frame.
	smoothedDir = Vector2::Angle(smoothedDir, average) > SmoothingAngle
	                  ? average
	                  : Vector2::Lerp(smoothedDir, average, Mathf::Clamp01(10.0f * deltaTime));

	// Moving the stick overrides a pending snap.
	targetToSnapTo = nullptr;
	// The weaker the push, the more smoothing applies: a length of 0.25 leans halfway to the
	// smoothed direction, and 0.75 or more uses the raw stick.
	const float lean = Mathf::Clamp01(0.75f - look.Magnitude());
	return look + (smoothedDir - look) * lean;
}

bool PlayerControlStep::DecideFire(const PlayerControlFrame& frame, float dirLength)
{
	// The hold time restarts on every release, also while the aim is held, so a short press never fires by holding.
	wantFire = dirLength >= MinAimLength && frame.pressFire;
	wantFireTimer = wantFire ? wantFireTimer + frame.deltaTime : 0.0f;
	return wantFire && wantFireTimer > TapTime;
}

bool PlayerControlStep::DecideMelee(const PlayerControlFrame& frame, float dirLength)
{
	wantMelee = dirLength >= MinAimLength && frame.melee;
	wantMeleeTimer = wantMelee ? wantMeleeTimer + frame.deltaTime : 0.0f;
	// A tap attacks whatever the aim's length and is cleared here, so it counts for a single
	// frame.
	if (didTapMelee)
	{
		didTapMelee = false;
		return true;
	}
	return wantMelee && wantMeleeTimer > TapTime;
}

Vector3 PlayerControlStep::Snap(Vector3 aim, const PlayerControlFrame& frame)
{
	const IFocusable* snapTarget = targetToSnapTo.Get();
	if (snapTarget == nullptr)
	{
		return aim;
	}
	const Vector3 target = snapTarget->FocusPosition();
	const Vector3 toTarget =
		Vector3(target.x - frame.unitPosition.x, 0.0f, target.z - frame.unitPosition.z).Normalized();
	aim = Vector3::MoveTowards(aim, toTarget, SnapSpeed * frame.deltaTime);
	if (Vector3::Angle(aim, toTarget) < SnapDoneAngle)
	{
		targetToSnapTo = nullptr;
	}
	// Saved so that the next frame's held aim continues from here; otherwise the turn would start
	// over each time.
	prevLookJoystickDir = Flat(aim);
	return aim;
}

Vector3 PlayerControlStep::GetAssistedDirection(Vector3 o, Vector3 p, Vector3 t, WeaponAutoAimSettings settings,
                                                const AimAssistConfiguration& config)
{
	Vector3 d = (t - p).Normalized();
	d.y = 0.0f;
	const float angle = Vector3::Angle(o, d);
	// At 10 degrees off with a working angle of 40, the ratio is 0.25 and the curve is read at
	// 0.75. At or beyond the working angle it is read at 0.
	const float ratio = settings.WorkingAngle != 0.0f ? Mathf::Clamp01(angle / settings.WorkingAngle) : 0.0f;
	const float strength =
		Mathf::Clamp01(settings.Intensity * config.AngleCurve.Evaluate(1.0f - ratio) * config.StickIntensity);
	// A linear blend: strength 0 keeps o and 1 gives d, so the length of the result can differ
	// from that of o.
	return o + (d - o) * strength;
}

} // namespace Zarnok
