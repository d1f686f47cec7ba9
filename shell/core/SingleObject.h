#pragma once

#include "libs/utils/SingleObjectStack.h"
#include "platform/core/Component.h"
#include "shell/core/ContainerHolder.h"

#include <memory>

namespace TavrikLib::Utils
{

/// Base of components of which only one per kind T is active (T derives from SingleObject<T>): on waking it joins
/// the SingleObjectStack<T> of the root container, which switches the others off, and it leaves it when destroyed,
/// which reactivates the one below. Without a registered stack it stays as it is. Main thread only.
template <class T>
class SingleObject : public platform::core::Component
{
public:
	/// Sets its scene object active.
	virtual void Activate() { Object().SetActive(true); }
	/// Sets its scene object inactive.
	virtual void Deactivate() { Object().SetActive(false); }

protected:
	void Awake() override
	{
		stack = DependencyInjectionCore::ContainerHolder::Container().Resolve<SingleObjectStack<T>>();
		if (stack != nullptr)
		{
			stack->Push(static_cast<T*>(this));
		}
	}
	void OnDestroy() override
	{
		if (stack != nullptr)
		{
			stack->RemoveObject(static_cast<T*>(this));
		}
	}

private:
	/// Shared with the container, so the stack outlives every member that still has to leave it.
	std::shared_ptr<SingleObjectStack<T>> stack;
};

} // namespace TavrikLib::Utils
