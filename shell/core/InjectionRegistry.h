#pragma once

#include "platform/core/EngineObject.h"
#include "platform/core/Handle.h"
#include "platform/runtime/ObjectValue.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeId.h"
#include "shell/core/ContainerException.h"

#include <memory>
#include <type_traits>
#include <typeinfo>

namespace DependencyInjectionCore
{

/// How a resolved object goes into an injected field of one C++ type.
struct InjectedFieldKind
{
	/// The type resolved for the field: X of a std::shared_ptr<X> or Handle<X> field.
	platform::runtime::TypeId Dependency;
	/// Stores value (empty: clears) into the field at `field`. Throws InvalidCastError when value is not a
	/// Dependency, ContainerException when the holder does not suit the object: a scene object or component
	/// (which its object owns) for a std::shared_ptr field, an object that is none for a Handle field.
	void (*Assign)(void* field, const platform::runtime::ObjectValue& value) = nullptr;
};

namespace detail
{

template <class M>
struct InjectedHolder
{
	static constexpr bool Supported = false;
};

// Shared ownership: services the container or a factory owns. Holding a scene object this way would outlive it.
template <class E>
struct InjectedHolder<std::shared_ptr<E>>
{
	static constexpr bool Supported = true;
	using Dependency = std::remove_const_t<E>;

	static void Assign(void* field, const platform::runtime::ObjectValue& value)
	{
		std::shared_ptr<E>& target = *static_cast<std::shared_ptr<E>*>(field);
		if (!value.HasValue())
		{
			target = nullptr;
			return;
		}
		std::shared_ptr<Dependency> typed = value.Share<Dependency>();
		if (typed == nullptr)
		{
			throw platform::runtime::InvalidCastError();
		}
		if (typed.use_count() == 0)
		{
			throw ContainerException("a scene object or component is injected into a std::shared_ptr field; hold it "
			                         "in a Handle");
		}
		target = std::move(typed);
	}
};

// Weak reference: scene objects, components and interfaces that components implement.
template <class X>
struct InjectedHolder<platform::core::Handle<X>>
{
	static constexpr bool Supported = true;
	using Dependency = std::remove_const_t<X>;

	static void Assign(void* field, const platform::runtime::ObjectValue& value)
	{
		platform::core::Handle<X>& target = *static_cast<platform::core::Handle<X>*>(field);
		if (!value.HasValue())
		{
			target = nullptr;
			return;
		}
		Dependency* typed = value.As<Dependency>();
		if (typed == nullptr)
		{
			throw platform::runtime::InvalidCastError();
		}
		if constexpr (!std::is_base_of_v<platform::core::EngineObject, Dependency>)
		{
			if (dynamic_cast<const platform::core::EngineObject*>(typed) == nullptr)
			{
				throw ContainerException("an object that is not a scene object or component is injected into a "
				                         "Handle field; hold it in a std::shared_ptr");
			}
		}
		target = typed;
	}
};

} // namespace detail

/// What injection knows beyond the type registry: the field kinds of injected fields, and which classes were
/// declared with InjectableType (by C++ type, for injecting an object as its run-time class). Written at start-up
/// (first declarations) on the main thread.
class InjectionRegistry
{
public:
	/// The kind of injected fields of C++ type fieldType; nullptr when no such field was declared.
	static const InjectedFieldKind* FindFieldKind(platform::runtime::TypeId fieldType);
	/// The kind of fields of type M (std::shared_ptr<X> or Handle<X>), added on first use.
	template <class M>
	static const InjectedFieldKind& EnsureFieldKind()
	{
		static_assert(
			detail::InjectedHolder<M>::Supported,
			"an injected field is a std::shared_ptr<T> (services) or a Handle<T> (scene objects, components)");
		static const InjectedFieldKind& kind = AddFieldKind(
			platform::runtime::TypeId::Of<M>(),
			InjectedFieldKind{platform::runtime::TypeId::Of<typename detail::InjectedHolder<M>::Dependency>(),
		                      &detail::InjectedHolder<M>::Assign});
		return kind;
	}

	/// Records that type (C++ type cppType) was declared with InjectableType.
	static void AddDeclared(platform::runtime::TypeId type, const std::type_info& cppType);
	/// True when type was declared with InjectableType.
	static bool IsDeclared(platform::runtime::TypeId type);
	/// The declared type whose C++ type is exactly cppType; an invalid id when none.
	static platform::runtime::TypeId FindDeclared(const std::type_info& cppType);

private:
	static const InjectedFieldKind& AddFieldKind(platform::runtime::TypeId fieldType, const InjectedFieldKind& kind);
};

} // namespace DependencyInjectionCore
