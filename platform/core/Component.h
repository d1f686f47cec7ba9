#pragma once

#include "platform/core/EngineObject.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::core
{

class Transform;

namespace internal
{
class ObjectWorld;
class RoutineScheduler;
class SceneSystem;
} // namespace internal

/// Behaviour attached to a scene object, owned by it. Derive and override the callbacks you need; the frame loop
/// calls them as the lifecycle says (wake once on an active object, enable, start before the first update, fixed
/// update, update, late update, disable, destroy). An exception escaping a callback is logged with the component
/// type and object path; the loop goes on. Main thread only.
///
/// The base FixedUpdate, Update and LateUpdate mark the phase unused for the component, which then drops out of
/// that phase's list: a component without them costs nothing per frame. Do not call them from overrides.
class Component : public EngineObject
{
public:
	~Component() override;

	/// The owning object. [Limit: not inside the constructor; the component is attached after it]
	SceneObject& Object() const { return *owner; }
	/// The owning object's transform.
	Transform& GetTransform() const;

	/// The component's own enabled flag (true unless set).
	bool Enabled() const { return enabled; }
	/// Sets the flag; on an active object this raises the enable or disable callback. Same value: nothing.
	void SetEnabled(bool value);
	/// True between the enable callback and the disable callback: enabled on an active object.
	bool IsActiveAndEnabled() const { return enabledNow; }
	bool IsDestroyRequested() const override { return destroyRequested; }

	/// Switches the per-frame callbacks (fixed update, update, late update) on or off at run time.
	void SetUpdateEnabled(bool value);
	bool UpdateEnabled() const { return updateEnabled; }
	/// Execution-order group of the component type: lower runs first within a phase, then creation order. Read
	/// once when the component is attached.
	virtual int ExecutionOrder() const { return 0; }

	/// Runs routine at once up to its first wait, then in the routine pass. Refused (logged error, invalid handle)
	/// when the object is inactive or the component destroyed. Routines end when the object becomes inactive or
	/// the component or object is destroyed; disabling the component alone does not stop them.
	RoutineHandle StartRoutine(Routine routine);
	/// Stops a routine this component started. Returns false when it is not running or belongs to another owner.
	bool StopRoutine(RoutineHandle routine);
	/// Stops every routine this component started.
	void StopAllRoutines();

	/// First component of type T (class or interface) on the owning object, in list order; nullptr when none.
	template <typename T>
	T* GetComponent() const;

protected:
	Component();

	virtual void Awake() {}
	virtual void OnEnable() {}
	virtual void Start() {}
	virtual void FixedUpdate();
	virtual void Update();
	virtual void LateUpdate();
	virtual void OnDisable() {}
	virtual void OnDestroy() {}
	virtual void OnApplicationPause(bool /*paused*/) {}
	virtual void OnApplicationFocus(bool /*focused*/) {}
	virtual void OnApplicationQuit() {}

private:
	friend class internal::ObjectWorld;
	friend class internal::RoutineScheduler;
	friend class SceneObject;
	friend class Transform;

	void RequestDestroy() override;
	void DestroyImmediately() override;
	std::span<const std::unique_ptr<Component>> SiblingComponents() const;

	SceneObject* owner = nullptr;
	int order = 0;
	std::uint8_t implementedPhases = 0b111; // bit per FrameCallback; cleared by the base callbacks
	std::uint8_t listedPhases = 0;          // phase lists the component is in
	bool enabled = true;
	bool awoken = false;
	bool enabledNow = false;
	bool started = false;
	bool startQueued = false;
	bool destroyRequested = false;
	bool destroyed = false;
	bool updateEnabled = true;
};

namespace detail
{

template <typename T>
T* FirstOfType(std::span<const std::unique_ptr<Component>> components)
{
	for (const std::unique_ptr<Component>& component : components)
	{
		if (T* match = dynamic_cast<T*>(component.get()))
		{
			return match;
		}
	}
	return nullptr;
}

template <typename T>
void AppendOfType(std::span<const std::unique_ptr<Component>> components, std::vector<T*>& found)
{
	for (const std::unique_ptr<Component>& component : components)
	{
		if (T* match = dynamic_cast<T*>(component.get()))
		{
			found.push_back(match);
		}
	}
}

} // namespace detail

template <typename T>
T* Component::GetComponent() const
{
	return detail::FirstOfType<T>(SiblingComponents());
}

template <typename T>
T* EngineObject::FindObjectOfType()
{
	T* found = nullptr;
	VisitActiveComponents(
		[](Component& component, void* context)
		{
			if (T* match = dynamic_cast<T*>(&component))
			{
				*static_cast<T**>(context) = match;
				return false;
			}
			return true;
		},
		&found);
	return found;
}

template <typename T>
std::vector<T*> EngineObject::FindObjectsOfType()
{
	std::vector<T*> found;
	VisitActiveComponents(
		[](Component& component, void* context)
		{
			if (T* match = dynamic_cast<T*>(&component))
			{
				static_cast<std::vector<T*>*>(context)->push_back(match);
			}
			return true;
		},
		&found);
	return found;
}

} // namespace platform::core
