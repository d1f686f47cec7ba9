#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <vector>

namespace TavrikLib::Utils
{

/// Keeps exactly one object of a kind active: the last one pushed. T is a component type with Activate() and
/// Deactivate() (which set its scene object active or inactive). Objects are held by handle, so a destroyed one is
/// never touched; a component that leaves on destruction calls RemoveObject(this) from its destroy callback, which
/// reactivates the one below it. Main thread only.
template <typename T>
class SingleObjectStack
{
public:
	/// Raised with (object, active) just before an object is switched on or off.
	Event<T*, bool> OnObjectSwitched;

	/// A missing (null or destroyed) object logs the error "Can't push null to objects stack" and changes nothing.
	/// Otherwise the object is taken out if already in, the current top is switched off, and the object is
	/// appended and switched on.
	void Push(T* obj)
	{
		if (obj == nullptr || !platform::core::Handle<T>(obj).IsAlive())
		{
			platform::core::Log::Error("Can't push null to objects stack");
			return;
		}
		Erase(obj);
		SwitchTop(false);
		objects.push_back({obj, platform::core::Handle<T>(obj)});
		SwitchTop(true);
	}

	/// The top is popped (switched off and removed, the new top switched on), unless it is the only object, which
	/// stays. An object below the top is removed without any switching; an object not in the stack: nothing.
	void RemoveObject(T* obj)
	{
		if (!objects.empty() && objects.back().pointer == obj)
		{
			Pop();
			return;
		}
		Erase(obj);
	}

	/// The last pushed object still in the stack, or nullptr when empty or when it was destroyed.
	T* TopObject() const { return objects.empty() ? nullptr : objects.back().handle.Get(); }
	/// Number of objects held, destroyed ones included until they are removed.
	std::size_t Count() const { return objects.size(); }

private:
	struct Entry
	{
		T* pointer; // identity, also while the object is being destroyed
		platform::core::Handle<T> handle;
	};

	void Erase(T* obj)
	{
		std::erase_if(objects, [obj](const Entry& entry) { return entry.pointer == obj; });
	}
	void Pop()
	{
		if (objects.size() <= 1)
		{
			return;
		}
		SwitchTop(false);
		objects.pop_back();
		SwitchTop(true);
	}
	void SwitchTop(bool active)
	{
		T* top = TopObject();
		if (top == nullptr)
		{
			return;
		}
		OnObjectSwitched.Raise(top, active);
		if (active)
		{
			top->Activate();
		}
		else
		{
			top->Deactivate();
		}
	}

	std::vector<Entry> objects;
};

} // namespace TavrikLib::Utils
