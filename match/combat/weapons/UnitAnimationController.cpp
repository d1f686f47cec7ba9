/*
 * Collects the animation layers that sit beside the model's animator, gives each the shared
 * animator and root, and passes attach and detach on to them. Layers are set up before they are
 * attached, because their Attach may already use the animator.
 */
#include "match/combat/weapons/UnitAnimationController.h"

#include "match/combat/weapons/AnimationLayer.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Zarnok
{

void AnimationLayer::SetUp(platform::anim::Animator* modelAnimator, platform::core::Transform& modelRoot)
{
	animator = modelAnimator;
	root = &modelRoot;
}

void UnitAnimationController::Awake()
{
	InitializeLayers();
}

void UnitAnimationController::InitializeLayers()
{
	platform::anim::Animator* modelAnimator =
		animator.Get() != nullptr ? animator.Get() : GetComponent<platform::anim::Animator>();
	const platform::core::SceneObject& holder = modelAnimator != nullptr ? modelAnimator->Object() : Object();
	layers = holder.GetComponents<AnimationLayer>();
	platform::core::Transform& modelRoot = root.Get() != nullptr ? *root.Get() : GetTransform();
	for (AnimationLayer* layer : layers)
	{
		layer->SetUp(modelAnimator, modelRoot);
	}
}

void UnitAnimationController::OnAttached(Unit& unit)
{
	// Gathers again what Awake found, so layers, animator or root assigned since then are picked
	// up before the unit arrives.
	InitializeLayers();
	for (AnimationLayer* layer : layers)
	{
		layer->Attach(unit);
	}
}

void UnitAnimationController::OnDetached(Unit& unit)
{
	for (AnimationLayer* layer : layers)
	{
		layer->Detach(unit);
	}
}

} // namespace Zarnok
