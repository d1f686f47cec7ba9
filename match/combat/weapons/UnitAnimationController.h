#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace platform::anim
{
class Animator;
}

namespace Zarnok
{

class AnimationLayer;
class Unit;

/// Finds the animation layers on the model's animator object (its own object without an animator), hands them the
/// animator and the model root, and forwards the model's attach to and detach from a unit. Main thread only.
class UnitAnimationController final : public platform::core::Component
{
public:
	/// The model's root (this object when unset) and animator (the one on this object when unset; may be none).
	platform::core::Handle<platform::core::Transform> root;
	platform::core::Handle<platform::anim::Animator> animator;

	void OnAttached(Unit& unit);
	void OnDetached(Unit& unit);

	/// The first layer of type T; nullptr when none.
	template <class T>
	T* Layer() const
	{
		for (AnimationLayer* layer : layers)
		{
			if (auto* found = dynamic_cast<T*>(layer))
			{
				return found;
			}
		}
		return nullptr;
	}

protected:
	void Awake() override;

private:
	void InitializeLayers();

	std::vector<AnimationLayer*> layers;
};

} // namespace Zarnok
