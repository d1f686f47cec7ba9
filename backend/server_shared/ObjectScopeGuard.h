#pragma once

#include <functional>
#include <stdexcept>
#include <utility>

namespace TavrikLib::ServerShared
{

/// Guards an object and hands it to an action once, on the first Dispose or at destruction.
template <class T>
class ObjectScopeGuard
{
public:
	/// Guards `obj`; `handBack` may be empty.
	ObjectScopeGuard(T obj, std::function<void(T&)> handBack) : object(std::move(obj)), release(std::move(handBack)) {}
	/// Guards what `create` returns now.
	ObjectScopeGuard(const std::function<T()>& create, std::function<void(T&)> handBack)
		: ObjectScopeGuard(create(), std::move(handBack))
	{
	}
	~ObjectScopeGuard() { Dispose(); }
	ObjectScopeGuard(const ObjectScopeGuard&) = delete;
	ObjectScopeGuard& operator=(const ObjectScopeGuard&) = delete;

	/// The guarded object. Throws std::logic_error ("object disposed") after Dispose.
	T& Obj()
	{
		if (disposed)
		{
			throw std::logic_error("ObjectScopeGuard: object disposed");
		}
		return object;
	}

	/// The first call hands the object back; later calls do nothing.
	void Dispose()
	{
		if (disposed)
		{
			return;
		}
		disposed = true;
		if (release)
		{
			release(object);
		}
		object = T{};
	}

	bool IsDisposed() const { return disposed; }

private:
	T object;
	std::function<void(T&)> release;
	bool disposed = false;
};

} // namespace TavrikLib::ServerShared
