#pragma once

#include "platform/core/EngineObject.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::core
{

/// Thrown when a dead or never-set handle is dereferenced. what() names the type: "missing object: <type> ...".
class MissingObjectError : public std::runtime_error
{
public:
	explicit MissingObjectError(std::string_view typeName);
};

namespace detail
{

/// Compiler-spelled name of T (namespace-qualified), also for incomplete types.
template <typename T>
constexpr std::string_view TypeNameOf()
{
	constexpr std::string_view signature = __PRETTY_FUNCTION__;
	constexpr std::size_t start = signature.find("T = ") + 4;
	constexpr std::size_t end = signature.find_first_of(";]", start);
	return signature.substr(start, end - start);
}

[[noreturn]] void ThrowMissingObject(std::string_view typeName);

} // namespace detail

/// Weak reference to a scene object, a component, or an interface a component implements. It never dangles: once
/// the object is destroyed the handle resolves to nullptr and compares equal to none, exactly like a handle that was
/// never set. Main thread only.
template <typename T>
class Handle
{
public:
	Handle() = default;
	Handle(std::nullptr_t) {}
	/// A handle to object; nullptr gives none. T must be an engine object or implemented by one (then T needs a
	/// virtual function so the owning object can be found).
	Handle(T* object)
	{
		if (object != nullptr)
		{
			pointer = object;
			id = OwnerOf(object)->Id();
		}
	}
	Handle(T& object) : Handle(&object) {}
	/// Converts from a handle of a derived type.
	template <typename U>
	requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

	/// The object, or nullptr once destroyed or when never set.
	T* Get() const { return EngineObject::Resolve(id) != nullptr ? pointer : nullptr; }
	/// True while the object lives.
	bool IsAlive() const { return EngineObject::Resolve(id) != nullptr; }
	explicit operator bool() const { return IsAlive(); }

	/// The object; throws MissingObjectError naming T when it is dead or was never set.
	T& operator*() const { return Required(); }
	T* operator->() const { return &Required(); }

	/// Two handles are equal when both are dead (or unset) or both reach the same live object.
	friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
	friend bool operator==(const Handle& a, std::nullptr_t) { return !a.IsAlive(); }

private:
	static const EngineObject* OwnerOf(T* object)
	{
		if constexpr (std::is_base_of_v<EngineObject, T>)
		{
			return object;
		}
		else
		{
			return &dynamic_cast<const EngineObject&>(*object);
		}
	}

	T& Required() const
	{
		T* object = Get();
		if (object == nullptr)
		{
			detail::ThrowMissingObject(detail::TypeNameOf<T>());
		}
		return *object;
	}

	T* pointer = nullptr; // only read after the id was found live
	ObjectId id;
};

} // namespace platform::core
