#pragma once

#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeId.h"

#include <memory>
#include <utility>

namespace platform::runtime
{

namespace detail
{
/// Converts `object` of registered type `from` to a pointer to `to` through the type registry's bases and
/// interfaces; nullptr when `from` is not assignable to `to` or `object` is null.
void* UpcastRegistered(void* object, TypeId from, TypeId to);
} // namespace detail

/// An object of any type held by shared ownership together with its type id (what a managed runtime calls an
/// object reference). The id is the type the value was stored as; checked casts also reach its registered bases
/// and interfaces.
class ObjectValue
{
public:
	ObjectValue() = default;

	/// Holds `object` as type `T`; an empty pointer gives an empty value.
	template <class T>
	static ObjectValue From(std::shared_ptr<T> object)
	{
		if (!object)
		{
			return {};
		}
		return ObjectValue(std::shared_ptr<void>(std::move(object)), TypeId::Of<T>());
	}

	/// Makes a new `T` from `args` and holds it.
	template <class T, class... Args>
	static ObjectValue Make(Args&&... args)
	{
		return From(std::make_shared<T>(std::forward<Args>(args)...));
	}

	/// Holds an object already typed by id (used by factories); `object` must point to a `type`.
	static ObjectValue Adopt(std::shared_ptr<void> object, TypeId type)
	{
		return object ? ObjectValue(std::move(object), type) : ObjectValue();
	}

	/// True when a value is held.
	bool HasValue() const { return object != nullptr; }
	/// The stored type; invalid when empty.
	TypeId Type() const { return type; }
	/// The untyped object; null when empty.
	void* Get() const { return object.get(); }

	/// The object as `T`, or nullptr when empty or not assignable to `T`.
	template <class T>
	T* As() const
	{
		if (type == TypeId::Of<T>())
		{
			return static_cast<T*>(object.get());
		}
		return static_cast<T*>(detail::UpcastRegistered(object.get(), type, TypeId::Of<T>()));
	}

	/// The object as `T`. Throws InvalidCastError when empty or not assignable to `T`.
	template <class T>
	T& Cast() const
	{
		T* typed = As<T>();
		if (typed == nullptr)
		{
			throw InvalidCastError();
		}
		return *typed;
	}

	/// Shared ownership of the object as `T`; empty when `As<T>()` would be nullptr.
	template <class T>
	std::shared_ptr<T> Share() const
	{
		T* typed = As<T>();
		return typed != nullptr ? std::shared_ptr<T>(object, typed) : nullptr;
	}

	/// The sub-object at `member` (a part of the held object, e.g. a data member) as type `memberType`, sharing the
	/// held object's lifetime; empty when nothing is held.
	ObjectValue Alias(void* member, TypeId memberType) const
	{
		return object ? ObjectValue(std::shared_ptr<void>(object, member), memberType) : ObjectValue();
	}

	/// Same object (identity, not value equality).
	friend bool operator==(const ObjectValue& left, const ObjectValue& right)
	{
		return left.object == right.object && left.type == right.type;
	}

private:
	ObjectValue(std::shared_ptr<void> value, TypeId valueType) : object(std::move(value)), type(valueType) {}

	std::shared_ptr<void> object;
	TypeId type;
};

} // namespace platform::runtime
