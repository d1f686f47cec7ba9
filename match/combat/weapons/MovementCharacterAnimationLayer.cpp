/*
 * Feeds the unit's movement to the model's animator on each Update: speed as a share of the
 * unbuffed run speed, direction split along the body's axes, and the run flag. Root motion may
 * move the model while the unit stands; otherwise its local pose is held at zero. Nothing happens
 * while the unit, its movement controller or the animator is missing.
 */
#include "match/combat/weapons/MovementCharacterAnimationLayer.h"

#include "libs/utils/MathUtils.h"
#include "match/world/Unit.h"
#include "match/world/UnitMovementController.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Zarnok
{

void MovementCharacterAnimationLayer::Attach(Unit& attached)
{
	unit = &attached;
}

void MovementCharacterAnimationLayer::Detach(Unit& /*unit*/)
{
	unit = nullptr;
}

void MovementCharacterAnimationLayer::Update()
{
	platform::anim::Animator* animator = ModelAnimator();
	const Unit* owner = unit.Get();
	const UnitMovementController* movement = owner != nullptr ? owner->MovementController() : nullptr;
	if (animator == nullptr || movement == nullptr)
	{
		return;
	}
	const float speed = movement->currentSpeed;
	const float rawMax = movement->RunMaxSpeedRaw();
	// Can exceed 1 when a buff lifts the speed above the raw maximum.
	const float n = rawMax > 0.0f ? speed / rawMax : 0.0f;
	const platform::math::Vector3 move = movement->input.moveDirection;
	const platform::core::Transform& body = owner->GetTransform();
	// The cosines below split n along the body's axes: moving 60 degrees off forward to the right
	// gives MoveZ 0.5 n and MoveX about 0.87 n.
	const float forwardAngle = OlvernLib::Utilities::MathUtils::RelativeUnsignedAngleXZ(move, body.Forward()) * platform::math::Mathf::Deg2Rad;
	const float rightAngle = OlvernLib::Utilities::MathUtils::RelativeUnsignedAngleXZ(move, body.Right()) * platform::math::Mathf::Deg2Rad;
	const bool run = n > runThreshold;
	if (run)
	{
		const float buffedMax = movement->RunMaxSpeed();
		const float buffedRatio = buffedMax > 0.0f ? std::clamp(speed / buffedMax, 0.0f, 1.0f) : 0.0f;
		if (buffedRatio > 0.0f)
		{
			// Up to the buffed maximum the speed cancels out and the buff remains: with raw 5 and
			// buffed 6, speed 3 gives 0.6 / 0.5 = 1.2 times speedMult, and speed 4.5 gives 0.9 /
			// 0.75, the same.
			animator->SetFloat("SpeedCof", n * speedMult / buffedRatio);
		}
	}
	animator->SetFloat("NormSpeed", n);
	animator->SetFloat("MoveZ", n * std::cos(forwardAngle));
	animator->SetFloat("MoveX", n * std::cos(rightAngle));
	animator->SetBool("Run", run);
	const bool standing = std::abs(n) <= 8.0f * std::numeric_limits<float>::epsilon();
	animator->SetApplyRootMotion(standing);
	if (!standing)
	{
		// Root motion may have shifted the model while the unit stood, so it is put back on its
		// parent once the unit moves.
		animator->GetTransform().SetLocalPosition({});
		animator->GetTransform().SetLocalRotation(platform::math::Quaternion::Identity());
	}
}

} // namespace Zarnok
