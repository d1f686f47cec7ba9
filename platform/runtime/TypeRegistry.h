#pragma once

#include "platform/runtime/TypeInfo.h"

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::runtime
{

/// A registration that contradicts an earlier one (programming error).
class TypeRegistrationError : public std::logic_error
{
public:
	using std::logic_error::logic_error;
};

/// Adds bases, interfaces and fields to a type just registered; one call per member, in declaration order.
/// Every call throws TypeRegistrationError on a contradiction (second base, duplicate interface or field name).
template <class T>
class TypeBuilder
{
public:
	explicit TypeBuilder(TypeInfo& typeInfo) : info(typeInfo) {}

	/// Declares the direct base class `B` (at most one; not for interfaces).
	template <class B>
	TypeBuilder& Base()
	{
		static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, std::remove_cv_t<T>>, "B must be a base of T");
		Require(info.kind == TypeKind::Class, "an interface has no base class");
		Require(!info.base.Type.IsValid(), "a second base class");
		info.base = TypeLink{TypeId::Of<B>(), &UpcastTo<B>};
		return *this;
	}

	/// Declares that the type implements interface `I` (or, for an interface, extends it).
	template <class I>
	TypeBuilder& Interface()
	{
		static_assert(std::is_base_of_v<I, T> && !std::is_same_v<I, std::remove_cv_t<T>>, "T must derive from I");
		for (const TypeLink& link : info.interfaces)
		{
			Require(link.Type != TypeId::Of<I>(), "a duplicate interface");
		}
		info.interfaces.push_back(TypeLink{TypeId::Of<I>(), &UpcastTo<I>});
		return *this;
	}

	/// Registers data member `member` (of `T` or of one of its bases) as field `name`.
	template <class C, class M>
	TypeBuilder& Field(std::string_view name, M C::*member, FieldMarks marks)
	{
		return Field(name, member, marks, FieldTag{});
	}

	/// Registers data member `member` as field `name` with the arguments of its marks.
	template <class C, class M>
	TypeBuilder& Field(std::string_view name, M C::*member, FieldMarks marks, FieldTag tag)
	{
		static_assert(!std::is_function_v<M>, "only data members are fields");
		static_assert(std::is_base_of_v<C, T>, "the member must belong to T");
		Require(info.FindField(name) == nullptr, "a duplicate field name");
		M T::*own = member;
		FieldInfo::Assigner assign;
		if constexpr (std::is_copy_assignable_v<M>)
		{
			assign = [](void* address, const ObjectValue& value) { *static_cast<M*>(address) = value.Cast<M>(); };
		}
		info.fields.emplace_back(
			std::string(name), TypeId::Of<T>(), TypeId::Of<M>(), marks, std::move(tag),
			[own](void* owner) -> void* { return std::addressof(static_cast<T*>(owner)->*own); }, std::move(assign));
		return *this;
	}

	/// Registers a read-only property `name` read by `getter` (a member function of `T` or of one of its bases).
	template <class C, class R>
	TypeBuilder& Property(std::string_view name, R (C::*getter)() const)
	{
		return AddProperty<C, R>(name, getter, {});
	}

	/// Registers property `name` read by `getter` and written by `setter`; a class may register its private
	/// setter from inside itself.
	template <class C, class R, class S, class V>
	TypeBuilder& Property(std::string_view name, R (C::*getter)() const, void (S::*setter)(V))
	{
		static_assert(std::is_base_of_v<S, T>, "the setter must belong to T");
		using Value = std::remove_cvref_t<V>;
		static_assert(std::is_same_v<Value, std::remove_cvref_t<R>>, "getter and setter must agree on the type");
		return AddProperty<C, R>(name, getter,
		                         [setter](void* owner, const ObjectValue& value)
		                         { (static_cast<T*>(owner)->*setter)(value.Cast<Value>()); });
	}

private:
	template <class C, class R>
	TypeBuilder& AddProperty(std::string_view name, R (C::*getter)() const, PropertyInfo::Setter setter)
	{
		static_assert(std::is_base_of_v<C, T>, "the getter must belong to T");
		using Value = std::remove_cvref_t<R>;
		Require(info.FindProperty(name) == nullptr, "a duplicate property name");
		info.properties.emplace_back(
			std::string(name), TypeId::Of<T>(), TypeId::Of<Value>(),
			[getter](void* owner) { return ObjectValue::Make<Value>((static_cast<const T*>(owner)->*getter)()); },
			std::move(setter));
		return *this;
	}

	template <class B>
	static void* UpcastTo(void* object)
	{
		return static_cast<B*>(static_cast<T*>(object));
	}

	void Require(bool condition, std::string_view problem) const
	{
		if (!condition)
		{
			throw TypeRegistrationError("Type '" + info.FullName() + "': " + std::string(problem));
		}
	}

	TypeInfo& info;
};

/// The closed registry of the program's types: lookups by id or name reach only what code registered. Register at
/// start-up, before other threads look types up; lookups are then safe from any thread.
class TypeRegistry
{
public:
	/// Registers class `T`. Throws TypeRegistrationError when `T` or `fullName` is already registered or a name is
	/// empty.
	template <class T>
	static TypeBuilder<T> Register(std::string_view shortName, std::string_view fullName)
	{
		return TypeBuilder<T>(
			Add(std::make_unique<TypeInfo>(std::string(shortName), std::string(fullName), TypeId::Of<T>(),
		                                   TypeKind::Class, std::is_abstract_v<T>, FactoryOf<T>())));
	}

	/// Registers interface `I` (no factory, no base class). Throws like Register.
	template <class I>
	static TypeBuilder<I> RegisterInterface(std::string_view shortName, std::string_view fullName)
	{
		return TypeBuilder<I>(
			Add(std::make_unique<TypeInfo>(std::string(shortName), std::string(fullName), TypeId::Of<I>(),
		                                   TypeKind::Interface, true, TypeInfo::Factory{})));
	}

	/// The type with this full name, else the first registered with this short name; nullptr when none.
	static const TypeInfo* Find(std::string_view shortOrFullName);
	/// The type registered for `id`; nullptr when none.
	static const TypeInfo* FindById(TypeId id);
	/// The registration of `T`; nullptr when not registered.
	template <class T>
	static const TypeInfo* Of()
	{
		return FindById(TypeId::Of<T>());
	}

	/// Every registered type, in registration order.
	static std::span<const TypeInfo* const> All();
	/// Classes that have `base` in their class chain (not `base` itself, not through interfaces), in registration
	/// order.
	static std::vector<const TypeInfo*> SubclassesOf(TypeId base);
	/// True when `from` equals `to` or a registered `from` is assignable to `to` (TypeInfo::IsAssignableTo).
	static bool IsAssignableTo(TypeId from, TypeId to);
	/// `object` (a `from`) as a pointer to `to`; nullptr when null or not assignable.
	static void* Upcast(void* object, TypeId from, TypeId to);
	/// Declared bases and interfaces that are not registered, one text per problem; empty when consistent.
	static std::vector<std::string> Validate();

private:
	template <class T>
	static TypeInfo::Factory FactoryOf()
	{
		if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
		{
			return {[]() -> void* { return new T(); }, [](void* object) { delete static_cast<T*>(object); }};
		}
		else
		{
			return {};
		}
	}

	static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

} // namespace platform::runtime
