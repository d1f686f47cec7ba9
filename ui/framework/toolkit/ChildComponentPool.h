#pragma once

#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace OlvernLib::UI
{

/// A pool of T components living as children of one parent: returned entries are deactivated, and GetObject hands
/// out inactive ones again before cloning the template under the parent. Entries already under the parent when the
/// pool is made are adopted. An entry is free exactly when its own object is inactive. Owned by the component
/// that makes it; main thread only.
template <class T>
class ChildComponentPool
{
public:
	using RemoveAction = std::function<void(T&)>;

	/// Adopts every T on parent and its active descendants; those whose own object is active count as handed out.
	/// template must be a registered component type, since new entries are copies of it. [Limit: both outlive the
	/// pool]
	ChildComponentPool(const T& componentTemplate, platform::core::Transform& parentTransform)
		: objectTemplate(&componentTemplate)
		, parent(&parentTransform)
		, objects(parentTransform.Object().template GetComponentsInChildren<T>(false))
	{
		for (T* object : objects)
		{
			if (object->Object().ActiveSelf())
			{
				activeObjects.push_back(object);
			}
		}
	}

	/// The first free entry, or a new copy of the template under the parent; activated and marked handed out.
	T& GetObject()
	{
		T* found = nullptr;
		for (T* object : objects)
		{
			if (!object->Object().ActiveSelf())
			{
				found = object;
				break;
			}
		}
		if (found == nullptr)
		{
			found = &platform::core::Instantiate(*objectTemplate, parent, false);
			objects.push_back(found);
		}
		found->Object().SetActive(true);
		activeObjects.push_back(found);
		return *found;
	}

	/// Runs onRemove (when set) with the entry, then deactivates it and drops it from the handed-out list.
	void ReturnObjectToPool(T& object, const RemoveAction& onRemove)
	{
		if (onRemove)
		{
			onRemove(object);
		}
		object.Object().SetActive(false);
		if (auto found = std::find(activeObjects.begin(), activeObjects.end(), &object); found != activeObjects.end())
		{
			activeObjects.erase(found);
		}
	}

	/// ReturnObjectToPool for every entry the pool knows, free ones included (onRemove runs for each).
	void ReturnAllToPool(const RemoveAction& onRemove)
	{
		for (T* object : objects)
		{
			ReturnObjectToPool(*object, onRemove);
		}
	}

	/// Entries handed out and not returned, in hand-out order.
	std::span<T* const> ActiveObjects() const { return activeObjects; }
	/// Every entry, adopted ones first, then copies in creation order.
	std::span<T* const> Objects() const { return objects; }

private:
	const T* objectTemplate;
	platform::core::Transform* parent;
	std::vector<T*> objects;
	std::vector<T*> activeObjects;
};

} // namespace OlvernLib::UI
