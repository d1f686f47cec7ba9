#pragma once

#include "platform/core/ConfigAssets.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Handle.h"
#include "platform/core/ObjectDocument.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::core
{

/// The document component an {"ref": ...} value names for a field of type `wanted`: the entry it gives with
/// "component" (which must be a `wanted`), else the first component of the target that is one. -1 with the reason
/// in error when the value is no resolved reference or the target has no such component.
int ReferencedComponent(const DocumentValue& value, const ObjectDocument& document, runtime::TypeId wanted,
                        std::string_view wantedName, std::string& error);
/// The document object an {"ref": ...} value names, with no "component"; -1 with the reason in error otherwise.
int ReferencedObject(const DocumentValue& value, const ObjectDocument& document, std::string& error);
/// The resource path of a {"res": path} value, or of {"asset": path} when key is "asset"; false with the reason
/// in error for anything else.
bool ReadResourcePath(const DocumentValue& value, std::string_view key, std::string& path, std::string& error);

/// Handle to a scene object or its transform: {"ref": "Child/Path"} (null: none). A handle to a transform kind
/// (a UI rect transform) needs a target written with "rect".
template <class T>
requires(std::is_same_v<T, SceneObject> || std::is_base_of_v<Transform, T>) struct FieldTraits<Handle<T>>
{
	static bool Read(const DocumentValue& value, Handle<T>& out, const FieldReadContext& context, std::string& error)
	{
		if (value.IsNull())
		{
			out = nullptr;
			return true;
		}
		int object = ReferencedObject(value, context.Document(), error);
		if (object < 0)
		{
			return false;
		}
		if constexpr (!std::is_same_v<T, SceneObject> && !std::is_same_v<T, Transform>)
		{
			const DocumentObject& target = context.Document().objects[static_cast<size_t>(object)];
			if (!target.rect)
			{
				error = "object '" + target.path + "' has no rect";
				return false;
			}
		}
		SceneObject* live = context.LiveObject(object);
		if constexpr (std::is_same_v<T, SceneObject>)
		{
			out = live;
		}
		else
		{
			out = live != nullptr ? dynamic_cast<T*>(&live->GetTransform()) : nullptr;
		}
		return true;
	}

	static void Remap(Handle<T>& field, const ReferenceRemap& remap)
	{
		if constexpr (std::is_same_v<T, SceneObject>)
		{
			field = remap.MapObject(field.Get());
		}
		else
		{
			field = dynamic_cast<T*>(remap.MapComponent(field.Get()));
		}
	}
};

/// Handle to a component or to an interface components implement: {"ref": "Child/Path"} takes the first such
/// component of the target, {"ref": ..., "component": "<type>"} the first of that registered type (null: none).
template <class T>
requires(!std::is_same_v<T, SceneObject> && !std::is_base_of_v<Transform, T>) struct FieldTraits<Handle<T>>
{
	static bool Read(const DocumentValue& value, Handle<T>& out, const FieldReadContext& context, std::string& error)
	{
		if (value.IsNull())
		{
			out = nullptr;
			return true;
		}
		int component =
			ReferencedComponent(value, context.Document(), runtime::TypeId::Of<T>(), detail::TypeNameOf<T>(), error);
		if (component < 0)
		{
			return false;
		}
		std::optional<ResolvedReference> reference = ResolvedReference::Of(value);
		out = dynamic_cast<T*>(context.LiveComponent(reference->object, component));
		return true;
	}

	static void Remap(Handle<T>& field, const ReferenceRemap& remap)
	{
		T* original = field.Get();
		if (original != nullptr)
		{
			field = dynamic_cast<T*>(remap.MapComponent(dynamic_cast<Component*>(original)));
		}
	}
};

/// A resource of type R: {"res": "Prefabs/X"} (null: none). Loaded when read for instantiation; a resource that
/// fails to load leaves the field empty (Resources logs why).
template <class R>
requires std::is_base_of_v<Resource, R>
struct FieldTraits<std::shared_ptr<const R>>
{
	static bool Read(const DocumentValue& value, std::shared_ptr<const R>& out, const FieldReadContext& context,
	                 std::string& error)
	{
		std::string path;
		if (value.IsNull())
		{
			out = nullptr;
			return true;
		}
		if (!ReadResourcePath(value, "res", path, error))
		{
			return false;
		}
		if (!context.IsCheckOnly())
		{
			out = Resources::Load<R>(path);
		}
		return true;
	}
};

/// A configuration asset of type A: {"asset": "Configs/Y"} (null: none). Loaded when read for instantiation; an
/// asset that fails to load leaves the field empty (ConfigAssets logs why).
template <class A>
requires std::is_base_of_v<ConfigAsset, A>
struct FieldTraits<std::shared_ptr<const A>>
{
	static bool Read(const DocumentValue& value, std::shared_ptr<const A>& out, const FieldReadContext& context,
	                 std::string& error)
	{
		std::string path;
		if (value.IsNull())
		{
			out = nullptr;
			return true;
		}
		if (!ReadResourcePath(value, "asset", path, error))
		{
			return false;
		}
		if (!context.IsCheckOnly())
		{
			out = ConfigAssets::Load<A>(path);
		}
		return true;
	}
};

namespace detail
{

template <class M>
FieldCodec MakeFieldCodec()
{
	FieldCodec codec;
	codec.Read = [](const DocumentValue& value, void* field, const FieldReadContext& context, std::string& error)
	{
		M read{};
		if (!FieldTraits<M>::Read(value, read, context, error))
		{
			return false;
		}
		if (field != nullptr)
		{
			*static_cast<M*>(field) = std::move(read);
		}
		return true;
	};
	codec.Assign = [](const void* source, void* target) { *static_cast<M*>(target) = *static_cast<const M*>(source); };
	if constexpr (RemappableField<M>)
	{
		codec.Remap = [](void* field, const ReferenceRemap& remap)
		{ FieldTraits<M>::Remap(*static_cast<M*>(field), remap); };
	}
	return codec;
}

template <class M>
struct IsVector : std::false_type
{
};

template <class E>
struct IsVector<std::vector<E>> : std::true_type
{
	using Element = E;
};

} // namespace detail

template <class M>
const FieldCodec& FieldCodecs::Ensure()
{
	if constexpr (detail::IsVector<M>::value)
	{
		Ensure<typename detail::IsVector<M>::Element>();
	}
	static const FieldCodec& codec = Add(runtime::TypeId::Of<M>(), detail::MakeFieldCodec<M>());
	return codec;
}

} // namespace platform::core
