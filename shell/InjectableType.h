#pragma once

#include "shell/IDependent.h"
#include "shell/InjectionRegistry.h"
#include "libs/utils/D.h"
#include "platform/runtime/TypeId.h"
#include "platform/runtime/TypeRegistry.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace DependencyInjectionCore
{

/// The mark of one injected field: the registration it is resolved under, and whether subclasses see it.
struct DependencyAttribute
{
	/// The registration's name; empty: the unnamed registration.
	std::string Name;
	/// A protected field is also filled when an object is built up as a subclass; a private one only when it is
	/// built up as the declaring class.
	bool Protected = false;
};

/// Declares a class for injection: registers it in the type registry with its injected fields, in declaration
/// order, one call per field. A class declares itself in a static member the container calls before it first
/// builds up an object of the class (and that EnsureDeclared calls):
///
///     static DependencyInjectionCore::InjectableType<RequestQueue> DeclareType()
///     {
///         return DependencyInjectionCore::InjectableType<RequestQueue>("RequestQueue", "TavrikLib.RequestQueue")
///             .Dependency("storage", &RequestQueue::storage)
///             .Dependency("items", &RequestQueue::items, {.Name = "ItemsPage", .Protected = true});
///     }
///
/// Injected fields are std::shared_ptr<T> (services) or Handle<T> (scene objects, components, interfaces of
/// components). Serialisable fields of the same class go through Builder() (platform::core::DocumentTypeBuilder).
template <class T>
class InjectableType
{
public:
	/// Registers T. Throws TypeRegistrationError when T or the full name is already registered.
	InjectableType(std::string_view shortName, std::string_view fullName)
		: builder(platform::runtime::TypeRegistry::Register<T>(shortName, fullName))
	{
		if constexpr (std::is_base_of_v<IDependent, T>)
		{
			builder.template Interface<IDependent>();
		}
		InjectionRegistry::AddDeclared(platform::runtime::TypeId::Of<T>(), typeid(T));
	}

	/// Declares the direct base class B (declared first when it declares itself); B's protected injected fields are
	/// then filled when a T is built up.
	template <class B>
	InjectableType& Base();
	/// Declares that T implements interface I.
	template <class I>
	InjectableType& Interface()
	{
		builder.template Interface<I>();
		return *this;
	}
	/// Declares member (of type std::shared_ptr<X> or Handle<X>) as injected field fieldName, resolved under
	/// (X, attribute.Name).
	template <class C, class M>
	InjectableType& Dependency(std::string_view fieldName, M C::*member, DependencyAttribute attribute = {})
	{
		InjectionRegistry::EnsureFieldKind<M>();
		const platform::runtime::FieldMarks visibility =
			attribute.Protected ? platform::runtime::FieldMarks::Protected : platform::runtime::FieldMarks::None;
		builder.Field(fieldName, member, platform::runtime::FieldMarks::Injectable | visibility,
		              platform::runtime::FieldTag{std::move(attribute.Name)});
		return *this;
	}

	/// The type registry's builder of T, for further (serialisable) fields.
	platform::runtime::TypeBuilder<T>& Builder() { return builder; }

private:
	platform::runtime::TypeBuilder<T> builder;
};

/// T declares itself with `static InjectableType<T> DeclareType()`.
template <class T>
concept DeclaresInjection = requires {
	{
		T::DeclareType()
	} -> std::same_as<InjectableType<T>>;
};

/// T inherits a base's DeclareType without declaring itself.
template <class T>
concept InheritsDeclaration = requires { T::DeclareType(); } && !DeclaresInjection<T>;

/// Declares T (when it declares itself and has not been declared yet). Asserts when T derives from a class that
/// declares itself, declares nothing of its own and is not otherwise registered: its injection would silently miss
/// the fields of its bases.
template <class T>
void EnsureDeclared()
{
	if constexpr (DeclaresInjection<T>)
	{
		if (!InjectionRegistry::IsDeclared(platform::runtime::TypeId::Of<T>()))
		{
			T::DeclareType();
		}
	}
	else if constexpr (InheritsDeclaration<T>)
	{
		D::Assert(platform::runtime::TypeRegistry::Of<T>() != nullptr,
		          std::string("'") + std::string(platform::runtime::TypeId::Of<T>().CompilerName()) +
		              "' derives from an injectable class but is not declared: give it a DeclareType with Base<...>()");
	}
}

template <class T>
template <class B>
InjectableType<T>& InjectableType<T>::Base()
{
	EnsureDeclared<B>();
	builder.template Base<B>();
	return *this;
}

} // namespace DependencyInjectionCore
