#pragma once

#include "platform/runtime/ObjectValue.h"
#include "platform/runtime/TypeId.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::runtime
{

/// Marks on a registered field: what the field takes part in. Combine with `|`.
struct FieldMarks
{
	uint32_t Bits = 0;

	static const FieldMarks None;
	/// Accessible to every caller; a field with neither Public nor Protected is private to its class.
	static const FieldMarks Public;
	/// Accessible to subclasses.
	static const FieldMarks Protected;
	/// Filled by dependency injection; the tag text names the registration (empty: unnamed).
	static const FieldMarks Injectable;
	/// Base value of a stat; the tag number is the stat id, the tag type the stat class.
	static const FieldMarks Stat;
	/// Source of a buff value; the tag type is the buff class.
	static const FieldMarks Buff;
	/// Written and read by serialisers (JSON populate, templates, settings).
	static const FieldMarks Serializable;
	/// Content of a definitions page; the tag text is the page name.
	static const FieldMarks PageName;

	/// True when every bit of `marks` is set here.
	constexpr bool Has(FieldMarks marks) const { return (Bits & marks.Bits) == marks.Bits; }
	friend constexpr FieldMarks operator|(FieldMarks left, FieldMarks right) { return {left.Bits | right.Bits}; }
	friend constexpr bool operator==(FieldMarks, FieldMarks) = default;
};

inline constexpr FieldMarks FieldMarks::None{0};
inline constexpr FieldMarks FieldMarks::Public{1u << 0};
inline constexpr FieldMarks FieldMarks::Protected{1u << 1};
inline constexpr FieldMarks FieldMarks::Injectable{1u << 2};
inline constexpr FieldMarks FieldMarks::Stat{1u << 3};
inline constexpr FieldMarks FieldMarks::Buff{1u << 4};
inline constexpr FieldMarks FieldMarks::Serializable{1u << 5};
inline constexpr FieldMarks FieldMarks::PageName{1u << 6};

/// Arguments of a field's marks (what an attribute carries): meaning depends on the mark, see FieldMarks.
struct FieldTag
{
	std::string Text;
	int64_t Number = 0;
	TypeId Type;
};

/// One registered data member of a class.
class FieldInfo
{
public:
	/// Address of the member inside an owner of the declaring type.
	using Accessor = std::function<void*(void* owner)>;
	/// Stores a value in the member at the given address; empty for a member that cannot be assigned.
	using Assigner = std::function<void(void* member, const ObjectValue& value)>;

	FieldInfo(std::string fieldName, TypeId declaringTypeId, TypeId fieldType, FieldMarks fieldMarks, FieldTag fieldTag,
	          Accessor access, Assigner assign)
		: name(std::move(fieldName))
		, declaringType(declaringTypeId)
		, type(fieldType)
		, marks(fieldMarks)
		, tag(std::move(fieldTag))
		, accessor(std::move(access))
		, assigner(std::move(assign))
	{
	}

	/// The field's name as registered.
	const std::string& Name() const { return name; }
	/// The id of the class the field was registered on.
	TypeId DeclaringType() const { return declaringType; }
	/// The id of the member's C++ type.
	TypeId Type() const { return type; }
	/// The field's marks.
	FieldMarks Marks() const { return marks; }
	/// True when every bit of `wanted` is among the marks.
	bool Has(FieldMarks wanted) const { return marks.Has(wanted); }
	/// Arguments of the marks.
	const FieldTag& Tag() const { return tag; }

	/// The member inside `owner`, which must point to an object of the declaring type; null for a null owner.
	void* Address(void* owner) const { return owner != nullptr ? accessor(owner) : nullptr; }

	/// The member typed as `V`; nullptr when `V` is not exactly the member's type or `owner` is null.
	template <class V>
	V* As(void* owner) const
	{
		return TypeId::Of<V>() == type ? static_cast<V*>(Address(owner)) : nullptr;
	}

	/// Stores `value` in the member inside `owner` (an object of the declaring type), converted to the member's
	/// type: the value must be of that type or of a registered class assignable to it. Throws InvalidCastError
	/// otherwise, for a null owner, or when the member cannot be assigned.
	void Assign(void* owner, const ObjectValue& value) const;

private:
	std::string name;
	TypeId declaringType;
	TypeId type;
	FieldMarks marks;
	FieldTag tag;
	Accessor accessor;
	Assigner assigner;
};

/// One registered property of a class: a getter and, optionally, a setter member function.
class PropertyInfo
{
public:
	/// Calls the getter on an owner of the declaring type; the value is returned as a new object.
	using Getter = std::function<ObjectValue(void* owner)>;
	/// Calls the setter on an owner of the declaring type; empty for a read-only property.
	using Setter = std::function<void(void* owner, const ObjectValue& value)>;

	PropertyInfo(std::string propertyName, TypeId declaringTypeId, TypeId propertyType, Getter get, Setter set)
		: name(std::move(propertyName))
		, declaringType(declaringTypeId)
		, type(propertyType)
		, getter(std::move(get))
		, setter(std::move(set))
	{
	}

	const std::string& Name() const { return name; }
	/// The id of the class the property was registered on.
	TypeId DeclaringType() const { return declaringType; }
	/// The id of the property's value type.
	TypeId Type() const { return type; }
	bool CanWrite() const { return static_cast<bool>(setter); }

	/// The getter's value on `owner` (an object of the declaring type). Throws InvalidCastError for a null owner.
	ObjectValue Get(void* owner) const;
	/// Calls the setter on `owner` with `value` converted to the property's type (as FieldInfo::Assign). Throws
	/// InvalidCastError when the value does not convert, for a null owner, or when the property is read-only.
	void Set(void* owner, const ObjectValue& value) const;

private:
	std::string name;
	TypeId declaringType;
	TypeId type;
	Getter getter;
	Setter setter;
};

/// Converts a pointer to a type into a pointer to one of its bases or interfaces.
using UpcastFunction = void* (*)(void*);

/// A declared base class or interface.
struct TypeLink
{
	TypeId Type;
	UpcastFunction Upcast = nullptr;
};

enum class TypeKind
{
	Class,
	Interface,
};

class TypeInfo;

/// A field reached from an object of `ObjectType`, possibly declared on one of its bases.
struct BoundField
{
	const FieldInfo* Field = nullptr;
	const TypeInfo* DeclaringType = nullptr;
	TypeId ObjectType;

	/// The member inside `owner`, which points to an `ObjectType`; null for a null owner.
	void* Address(void* owner) const;
};

/// The registered description of one class or interface. Built by TypeRegistry::Register; read-only afterwards.
class TypeInfo
{
public:
	/// Creates a default-constructed object; deletes one made by it.
	struct Factory
	{
		void* (*Construct)() = nullptr;
		void (*Destroy)(void*) = nullptr;
	};

	TypeInfo(std::string shortTypeName, std::string fullTypeName, TypeId typeId, TypeKind typeKind, bool abstract,
	         Factory typeFactory);

	/// The name without namespace, e.g. "FlowController".
	const std::string& ShortName() const { return shortName; }
	/// The dotted, namespace-qualified name, e.g. "Zarnok.UI.FlowController".
	const std::string& FullName() const { return fullName; }
	/// The C++ type this describes.
	TypeId Id() const { return id; }
	/// Class or interface.
	TypeKind Kind() const { return kind; }
	/// True for a class with pure virtual members and for interfaces.
	bool IsAbstract() const { return isAbstract; }

	/// The directly declared base class; its Type is invalid when none was declared.
	const TypeLink& Base() const { return base; }
	/// The registered base classes, nearest first. The walk stops before the root: at a class without a declared
	/// base, or before a base that is not registered. Interfaces are not part of it.
	std::vector<const TypeInfo*> BaseChain() const;
	/// The interfaces this type declares directly, in declaration order (inherited ones are on the bases).
	std::span<const TypeLink> Interfaces() const { return interfaces; }
	/// True when this type is `target`, has it in its class chain, or implements it (directly, through a base, or
	/// through an interface's own interfaces).
	bool IsAssignableTo(TypeId target) const;

	/// Fields declared on this type, in registration order.
	std::span<const FieldInfo> Fields() const { return fields; }
	/// The declared field named `name`; nullptr when none.
	const FieldInfo* FindField(std::string_view fieldName) const;
	/// Own fields first, then those of each base in chain order.
	std::vector<BoundField> FieldsWithBases() const;

	/// Properties declared on this type, in registration order.
	std::span<const PropertyInfo> Properties() const { return properties; }
	/// The declared property named `name`; nullptr when none.
	const PropertyInfo* FindProperty(std::string_view propertyName) const;

	/// True when the type is default-constructible and not abstract.
	bool HasFactory() const { return factory.Construct != nullptr; }
	/// A new default-constructed object; empty when there is no factory.
	ObjectValue CreateObject() const;

	/// A new default-constructed object owned as its base or interface `B` (which needs a virtual destructor);
	/// nullptr when there is no factory or the type is not assignable to `B`.
	template <class B>
	std::unique_ptr<B> Create() const
	{
		static_assert(std::has_virtual_destructor_v<B>, "Create<B> deletes through B");
		if (!HasFactory() || !IsAssignableTo(TypeId::Of<B>()))
		{
			return nullptr;
		}
		return std::unique_ptr<B>(static_cast<B*>(detail::UpcastRegistered(factory.Construct(), id, TypeId::Of<B>())));
	}

private:
	template <class T>
	friend class TypeBuilder;

	std::string shortName;
	std::string fullName;
	TypeId id;
	TypeKind kind;
	bool isAbstract;
	Factory factory;
	TypeLink base;
	std::vector<TypeLink> interfaces;
	std::vector<FieldInfo> fields;
	std::vector<PropertyInfo> properties;
};

} // namespace platform::runtime
