#pragma once

#include "libs/utils/D.h"
#include "libs/utils/IPoolable.h"
#include "platform/core/Component.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace OlvernLib::Pools
{

/// A component that hands out components of type T and takes them back instead of creating and destroying scene
/// objects. Idle instances wait last-in first-out under `container` (inactive when `disablePooled`); at most
/// `capacity` are kept, and an instance returned to a full pool is destroyed at the end of the frame. A handed-out
/// instance belongs to the caller until Deallocate. Returning an instance that is already idle, or one already being
/// destroyed, is a programming error (assertion). Subclasses supply Instantiate. Main thread only.
template <class T>
class ComponentPool : public platform::core::Component
{
public:
	/// Hands out the instance returned (or prewarmed) last, or a new one from Instantiate when none is idle; with
	/// `disablePooled` its object is activated. Idle instances destroyed by others meanwhile are skipped.
	T& Allocate()
	{
		EnsureStack();
		T* instance = nullptr;
		while (instance == nullptr && !stack.empty())
		{
			instance = stack.back().Get();
			stack.pop_back();
		}
		if (instance == nullptr)
		{
			instance = &Instantiate();
		}
		if (disablePooled)
		{
			instance->Object().SetActive(true);
		}
		if (auto* poolable = dynamic_cast<IPoolable*>(instance))
		{
			poolable->OnAllocated();
		}
		return *instance;
	}
	/// Allocate, then re-parents the instance under parent (nullptr: a root), keeping its world pose when
	/// worldPositionStays and its local pose otherwise.
	T& Allocate(platform::core::Transform* parent, bool worldPositionStays)
	{
		T& instance = Allocate();
		instance.GetTransform().SetParent(parent, worldPositionStays);
		return instance;
	}
	/// Allocate, then sets the instance's world position, then its world rotation.
	T& Allocate(platform::math::Vector3 position, platform::math::Quaternion rotation)
	{
		T& instance = Allocate();
		instance.GetTransform().SetPosition(position);
		instance.GetTransform().SetRotation(rotation);
		return instance;
	}
	/// Takes instance back: OnDeallocated, then either destroys it (the pool already holds `capacity`) or keeps it
	/// idle under `container` at its world pose, inactive when `disablePooled`. Asserts when instance is already
	/// idle here or is being destroyed.
	void Deallocate(T& instance)
	{
		EnsureStack();
		D::Assert(!instance.IsDestroyRequested() && !instance.Object().IsDestroyRequested(),
		          "ComponentPool: an instance that is being destroyed was returned");
		D::Assert(std::none_of(stack.begin(), stack.end(),
		                       [&instance](const platform::core::Handle<T>& idle) { return idle.Get() == &instance; }),
		          "ComponentPool: an instance was returned twice");
		if (auto* poolable = dynamic_cast<IPoolable*>(&instance))
		{
			poolable->OnDeallocated();
		}
		if (static_cast<int>(stack.size()) >= capacity)
		{
			platform::core::EngineObject::Destroy(instance.Object());
			return;
		}
		stack.emplace_back(&instance);
		instance.GetTransform().SetParent(container.Get(), true);
		if (disablePooled)
		{
			instance.Object().SetActive(false);
		}
	}

	/// Number of idle instances (destroyed ones included until the next Allocate skips them).
	int IdleCount() const { return static_cast<int>(stack.size()); }

	/// Most idle instances kept. [Limit: >= 0; 8 unless set]
	void SetCapacity(int value) { capacity = value; }
	/// Parent of idle instances (nullptr: they become roots).
	void SetContainer(platform::core::Transform* value) { container = value; }
	/// Whether idle instances are deactivated and handed-out ones activated (true unless set).
	void SetDisablePooled(bool value) { disablePooled = value; }
	/// Instances placed in the scene in advance; taken into the pool when the component wakes.
	void SetPrewarmedInstances(std::vector<platform::core::Handle<T>> value) { prewarmedInstances = std::move(value); }

	/// Registers the pool's fields ("capacity", "container", "disablePooled", "prewarmedInstances") on the document
	/// type of pool class C.
	template <class C>
	static platform::core::DocumentTypeBuilder<C>& DeclareFields(platform::core::DocumentTypeBuilder<C>& builder)
	{
		return builder.Field("capacity", &ComponentPool::capacity)
		    .Field("container", &ComponentPool::container)
		    .Field("disablePooled", &ComponentPool::disablePooled)
		    .Field("prewarmedInstances", &ComponentPool::prewarmedInstances);
	}

protected:
	/// Makes one new instance (not yet in the pool).
	virtual T& Instantiate() = 0;

	/// Takes the first `capacity` prewarmed instances in as idle, in list order (the last of them is handed out
	/// first); with `disablePooled` every prewarmed instance is deactivated, also those beyond `capacity`, which are
	/// never handed out. Prewarmed instances are not re-parented and get no OnDeallocated.
	void Awake() override
	{
		EnsureStack();
		if (disablePooled)
		{
			for (const platform::core::Handle<T>& prewarmed : prewarmedInstances)
			{
				if (T* instance = prewarmed.Get())
				{
					instance->Object().SetActive(false);
				}
			}
		}
		const std::size_t taken = std::min(prewarmedInstances.size(), static_cast<std::size_t>(std::max(capacity, 0)));
		stack.insert(stack.end(), prewarmedInstances.begin(),
		             prewarmedInstances.begin() + static_cast<std::ptrdiff_t>(taken));
	}

	int capacity = 8;
	platform::core::Handle<platform::core::Transform> container;
	bool disablePooled = true;
	std::vector<platform::core::Handle<T>> prewarmedInstances;

private:
	// Room for `capacity` idle instances is made once, so returning and handing out does not allocate.
	void EnsureStack()
	{
		if (stack.capacity() < static_cast<std::size_t>(std::max(capacity, 0)))
		{
			stack.reserve(static_cast<std::size_t>(capacity));
		}
	}

	std::vector<platform::core::Handle<T>> stack;
};

} // namespace OlvernLib::Pools
