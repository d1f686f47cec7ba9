#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ITriggerListener.h"

#include <algorithm>
#include <vector>

namespace Zarnok
{

/// A trigger volume that reports the T components entering and leaving it: a collider counts when its own object
/// carries a T that IsValid accepts. IsInBounds holds while any such collider is inside (colliders destroyed or
/// disabled inside, which report no exit, stop counting). Main thread only.
template <class T>
class ObjectTriggerBounds : public platform::core::Component, public platform::physics::ITriggerListener
{
public:
	bool IsInBounds() const
	{
		return std::any_of(inside.begin(), inside.end(),
		                   [](const platform::core::Handle<platform::physics::Collider>& collider)
		                   { return collider.IsAlive() && collider->IsActiveAndEnabled(); });
	}

	Event<T&> onEnters;
	Event<T&> onExits;

	void OnTriggerEnter(platform::physics::Collider& other) override
	{
		T* found = other.template GetComponent<T>();
		if (found == nullptr || !IsValid(*found))
		{
			return;
		}
		Forget(other);
		inside.emplace_back(other);
		onEnters.Raise(*found);
	}

	void OnTriggerExit(platform::physics::Collider& other) override
	{
		T* found = other.template GetComponent<T>();
		if (found == nullptr || !Forget(other))
		{
			return;
		}
		onExits.Raise(*found);
	}

protected:
	virtual bool IsValid(const T& /*candidate*/) const { return true; }

private:
	// True when collider was inside.
	bool Forget(const platform::physics::Collider& collider)
	{
		const auto found = std::find_if(inside.begin(), inside.end(),
		                                [&collider](const platform::core::Handle<platform::physics::Collider>& entry)
		                                { return entry.Get() == &collider; });
		if (found == inside.end())
		{
			return false;
		}
		inside.erase(found);
		std::erase_if(inside, [](const auto& entry) { return !entry.IsAlive(); });
		return true;
	}

	std::vector<platform::core::Handle<platform::physics::Collider>> inside;
};

} // namespace Zarnok
