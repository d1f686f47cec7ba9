#pragma once

#include "platform/core/Assert.h"
#include "platform/core/ComponentTypes.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/ReferenceFieldTraits.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"

#include <memory>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace platform::core
{

/// Adds bases, interfaces and serialisable fields to a type registered through DocumentTypes, one call per member:
///
///     DocumentTypes::RegisterComponent<Door>("Door", "Zarnok.World.Door")
///         .Field("openAngle", &Door::openAngle)
///         .Field("hinge", &Door::hinge);
///
/// Field also makes the document converter of the member's type; a member type without one does not compile.
template <class T>
class DocumentTypeBuilder
{
public:
	explicit DocumentTypeBuilder(runtime::TypeBuilder<T> typeBuilder) : builder(typeBuilder) {}

	/// Declares the registered base class B; its fields are then read and copied too.
	template <class B>
	DocumentTypeBuilder& Base()
	{
		builder.template Base<B>();
		return *this;
	}
	/// Declares that T implements interface I (for component references typed by the interface).
	template <class I>
	DocumentTypeBuilder& Interface()
	{
		builder.template Interface<I>();
		return *this;
	}
	/// Registers member as a public serialisable field named name.
	template <class C, class M>
	DocumentTypeBuilder& Field(std::string_view name, M C::*member)
	{
		return FieldWithMarks(name, member, runtime::FieldMarks::Public, runtime::FieldTag{});
	}
	/// Registers member as a serialisable field with further marks (injectable, stat, ...) and their arguments.
	template <class C, class M>
	DocumentTypeBuilder& FieldWithMarks(std::string_view name, M C::*member, runtime::FieldMarks marks,
	                                    runtime::FieldTag tag)
	{
		FieldCodecs::Ensure<M>();
		builder.Field(name, member, marks | runtime::FieldMarks::Serializable, std::move(tag));
		return *this;
	}

private:
	runtime::TypeBuilder<T> builder;
};

/// Registration of the types documents name: component types, configuration asset types and records (plain structs
/// used as field values). Main thread, at start-up; every name must be new (asserts/throws otherwise).
struct DocumentTypes
{
	/// Registers component type T under its short and full names, usable as a document's component "type".
	template <class T>
	requires(std::is_base_of_v<Component, T>&& std::is_default_constructible_v<T>) static DocumentTypeBuilder<
		T> RegisterComponent(std::string_view shortName, std::string_view fullName)
	{
		DocumentTypeBuilder<T> builder(runtime::TypeRegistry::Register<T>(shortName, fullName));
		AddComponentType<T>();
		return builder;
	}

	/// Makes component type T, already in the type registry with its fields, usable in documents.
	template <class T>
	requires(std::is_base_of_v<Component, T>&& std::is_default_constructible_v<T>) static void AddComponentType()
	{
		const runtime::TypeInfo* info = runtime::TypeRegistry::Of<T>();
		Assert(info != nullptr, "DocumentTypes::AddComponentType: the type is not in the type registry");
		ComponentTypes::Add(ComponentType{info, &typeid(T),
		                                  [](SceneObject& object) -> Component* { return &object.AddComponent<T>(); },
		                                  [](Component& component) -> void* { return static_cast<T*>(&component); }});
	}

	/// Registers configuration asset type T, usable as an asset document's "type".
	template <class T>
	requires(std::is_base_of_v<ConfigAsset, T>&& std::is_default_constructible_v<T>) static DocumentTypeBuilder<
		T> RegisterConfigAsset(std::string_view shortName, std::string_view fullName)
	{
		DocumentTypeBuilder<T> builder(runtime::TypeRegistry::Register<T>(shortName, fullName));
		AddConfigAssetType<T>();
		return builder;
	}

	/// Makes configuration asset type T, already in the type registry with its fields, usable in asset documents.
	template <class T>
	requires(std::is_base_of_v<ConfigAsset, T>&& std::is_default_constructible_v<T>) static void AddConfigAssetType()
	{
		const runtime::TypeInfo* info = runtime::TypeRegistry::Of<T>();
		Assert(info != nullptr, "DocumentTypes::AddConfigAssetType: the type is not in the type registry");
		ConfigAssets::AddType(ConfigAssetType{info, &typeid(T),
		                                      []() -> std::shared_ptr<ConfigAsset> { return std::make_shared<T>(); },
		                                      [](ConfigAsset& asset) -> void* { return static_cast<T*>(&asset); }});
	}

	/// Registers record type T: a field of type T (or std::vector<T>) reads a JSON object of T's fields.
	template <class T>
	requires(std::is_class_v<T>&& std::is_default_constructible_v<T>) static DocumentTypeBuilder<T> RegisterRecord(
		std::string_view shortName, std::string_view fullName)
	{
		return DocumentTypeBuilder<T>(runtime::TypeRegistry::Register<T>(shortName, fullName));
	}
};

} // namespace platform::core
