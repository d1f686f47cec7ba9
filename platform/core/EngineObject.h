#pragma once

#include <cstdint>
#include <vector>

namespace platform::core
{

class Component;
class SceneObject;

/// Identity of a live engine object: a slot of the object table plus the object's creation serial. A serial of 0
/// is "no object"; serials are never reused within a process, so a stale id never resolves to a newer object.
struct ObjectId
{
	std::uint32_t Index = 0;
	std::uint64_t Serial = 0;

	friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

/// Base of scene objects and components: a stable identity that handles resolve, and the destroy entry points.
/// Main thread only. Not copyable or movable: handles and the hierarchy refer to the object's address.
class EngineObject
{
public:
	virtual ~EngineObject();
	EngineObject(const EngineObject&) = delete;
	EngineObject& operator=(const EngineObject&) = delete;

	/// The object-table identity; resolves to nothing once the object is destroyed.
	ObjectId Id() const { return id; }
	/// Stable creation id: unique in the process and increasing in creation order.
	std::uint64_t InstanceId() const { return id.Serial; }
	/// The live object with this id, or nullptr when it was destroyed or never existed.
	static EngineObject* Resolve(ObjectId id);

	/// True from Destroy until the object is actually destroyed at the end of the frame.
	virtual bool IsDestroyRequested() const = 0;

	/// Destroys object (a scene object with its subtree, or one component) at the end of the current frame; until
	/// then it keeps working. Requesting twice does nothing. A transform cannot be destroyed alone (logged error).
	static void Destroy(EngineObject& object);
	/// Destroys object at once: disable callbacks, then destroy callbacks (children before parents); handles
	/// become none immediately. The memory is released after the frame, so a caller inside the object's own
	/// callback returns safely.
	static void DestroyNow(EngineObject& object);
	/// Moves the root object into the persistent scene that single-mode loads never unload. A non-root object is
	/// refused with a logged warning.
	static void KeepAcrossSceneLoads(SceneObject& object);

	/// First component of type T (class or interface) on an active object of a loaded scene, in find order (scene
	/// load order, then depth first in sibling order, components in list order); nullptr when none.
	template <typename T>
	static T* FindObjectOfType();
	/// Every such component, in find order. (Both are defined in Component.h.)
	template <typename T>
	static std::vector<T*> FindObjectsOfType();

protected:
	/// Registers the object in the object table: its serial is taken here, so creation order is serial order.
	EngineObject();
	/// Makes every handle to this object resolve to none. Idempotent.
	void Unregister();

private:
	/// Calls visit for every component of every active object of the current engine's loaded scenes, in find
	/// order, until it returns false.
	using ComponentVisitor = bool (*)(Component& component, void* context);
	static void VisitActiveComponents(ComponentVisitor visit, void* context);

	virtual void RequestDestroy() = 0;
	virtual void DestroyImmediately() = 0;

	ObjectId id;
};

} // namespace platform::core
