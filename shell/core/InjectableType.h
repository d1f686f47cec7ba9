#pragma once

#include "libs/utils/D.h"
#include "platform/runtime/TypeId.h"
#include "platform/runtime/TypeRegistry.h"
#include "shell/core/IDependent.h"
#include "shell/core/InjectionRegistry.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace DependencyInjectionCore
{

/// Declares a class for injection: registers it in the type registry with its injected fields, in declaration
/// order, one call per field. A class declares itself in a static member the container calls before it first
/// builds up an object of the class (and that EnsureDeclared calls):
///
///     static DependencyInjectionCore::InjectableType<RequestQueue> DeclareType()
///     {
///         return DependencyInjectionCore::InjectableType<RequestQueue>("RequestQueue", "TavrikLib.RequestQueue")
///             .Dependency("storage", &RequestQueue::storage)
///             .ProtectedDependency("items", &RequestQueue::items, "ItemsPage");
///     }
///
/// Injected fields are std::shared_ptr<T> (services) or Handle<T> (scene objects, components, interfaces of
/// components), resolved under (T, registration name; none unless given). A private field is filled when an object
/// is built up as the declaring class; a protected one also when it is built up as a subclass. Serialisable fields of
/// the same class go through Builder() (platform::core::DocumentTypeBuilder).
template <class T>
class InjectableType
{
public:
	/// Registers T (declaring IDependent for it when it is one; do not declare that again). Throws
	/// TypeRegistrationError when T or the full name is already registered.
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
	/// Declares private member (of type std::shared_ptr<X> or Handle<X>) as injected field fieldName, resolved
	/// under (X, no name).
	template <class C, class M>
	InjectableType& Dependency(std::string_view fieldName, M C::*member)
	{
		return Declare(fieldName, member, {}, platform::runtime::FieldMarks::None);
	}
	/// The same, resolved under (X, registrationName). [Limit: registrationName not empty]
	template <class C, class M>
	InjectableType& Dependency(std::string_view fieldName, M C::*member, std::string_view registrationName)
	{
		RequireName(registrationName);
		return Declare(fieldName, member, registrationName, platform::runtime::FieldMarks::None);
	}
	/// Declares protected member as injected field fieldName, resolved under (X, no name).
	template <class C, class M>
	InjectableType& ProtectedDependency(std::string_view fieldName, M C::*member)
	{
		return Declare(fieldName, member, {}, platform::runtime::FieldMarks::Protected);
	}
	/// The same, resolved under (X, registrationName). [Limit: registrationName not empty]
	template <class C, class M>
	InjectableType& ProtectedDependency(std::string_view fieldName, M C::*member, std::string_view registrationName)
	{
		RequireName(registrationName);
		return Declare(fieldName, member, registrationName, platform::runtime::FieldMarks::Protected);
	}

	/// The type registry's builder of T, for further (serialisable) fields.
	platform::runtime::TypeBuilder<T>& Builder() { return builder; }

private:
	// The type registry spells "no name" as empty text, so an empty registration name cannot be declared.
	static void RequireName(std::string_view registrationName)
	{
		D::Assert(!registrationName.empty(), "InjectableType: a named dependency needs a non-empty name");
	}

	template <class C, class M>
	InjectableType& Declare(std::string_view fieldName, M C::*member, std::string_view registrationName,
	                        platform::runtime::FieldMarks visibility)
	{
		InjectionRegistry::EnsureFieldKind<M>();
		platform::runtime::FieldTag tag;
		tag.Text = std::string(registrationName);
		builder.Field(fieldName, member, platform::runtime::FieldMarks::Injectable | visibility, std::move(tag));
		return *this;
	}

	platform::runtime::TypeBuilder<T> builder;
};

/// T declares itself with `static InjectableType<T> DeclareType()`.
template <class T>
concept DeclaresInjection = requires
{
	{
		T::DeclareType()
		} -> std::same_as<InjectableType<T>>;
};

/// T inherits a base's DeclareType without declaring itself.
template <class T>
concept InheritsDeclaration = requires
{
	T::DeclareType();
}
&&!DeclaresInjection<T>;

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
