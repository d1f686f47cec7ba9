#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace platform::anim
{
class Animator;
}

namespace Zarnok
{

class Unit;

/// One concern of a unit model's animation (death, hits, locomotion, shooting): it listens to the unit's
/// components while attached and sets the animator's parameters. UnitAnimationController hands every layer the
/// model's animator and root. Main thread only.
class AnimationLayer : public platform::core::Component
{
public:
	/// The model's animator (nullptr when it has none) and root.
	void SetUp(platform::anim::Animator* modelAnimator, platform::core::Transform& modelRoot);

	virtual void Attach(Unit& /*unit*/) {}
	virtual void Detach(Unit& /*unit*/) {}

protected:
	platform::anim::Animator* ModelAnimator() const { return animator.Get(); }
	platform::core::Transform& Root() const { return root.Get() != nullptr ? *root.Get() : GetTransform(); }

private:
	platform::core::Handle<platform::anim::Animator> animator;
	platform::core::Handle<platform::core::Transform> root;
};

} // namespace Zarnok
