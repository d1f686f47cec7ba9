/*
 * Puts a model into its death pose, through the animator or by setting the root transform
 * directly.
 */
#include "match/combat/weapons/DeathPose.h"

#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"

namespace Zarnok
{

void PlayDeath(platform::anim::Animator& animator)
{
	animator.SetBool("Dead", true);
	animator.SetCullingMode(platform::anim::AnimatorCullingMode::CullUpdateTransforms);
	// Layer 0 keeps its weight: with three layers, 1 and 2 go to 0.
	for (int layer = 1; layer < animator.LayerCount(); ++layer)
	{
		animator.SetLayerWeight(layer, 0.0f);
	}
}

void LayDown(platform::core::Transform& root)
{
	root.SetLocalPosition({0.0f, 0.0f, 0.75f});
	root.SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
}

} // namespace Zarnok
