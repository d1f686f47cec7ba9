#pragma once

#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resource.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kuv::ResourceLoader
{

/// Where a copy of an object template goes: under Parent (nullptr: a root), either at the template's pose (in
/// world space when WorldPositionStays, else relative to Parent) or, with HasPose, at Position and Rotation in world
/// space.
struct SpawnPlacement
{
	platform::core::Transform* Parent = nullptr;
	bool WorldPositionStays = false;
	bool HasPose = false;
	platform::math::Vector3 Position;
	platform::math::Quaternion Rotation = platform::math::Quaternion::Identity();

	/// Under parent at the template's pose.
	static SpawnPlacement Under(platform::core::Transform* parent, bool worldPositionStays)
	{
		SpawnPlacement placement;
		placement.Parent = parent;
		placement.WorldPositionStays = worldPositionStays;
		return placement;
	}
	/// Under parent at a world position and rotation.
	static SpawnPlacement At(platform::math::Vector3 position, platform::math::Quaternion rotation,
	                         platform::core::Transform* parent)
	{
		SpawnPlacement placement;
		placement.Parent = parent;
		placement.HasPose = true;
		placement.Position = position;
		placement.Rotation = rotation;
		return placement;
	}
};

/// The resource-loading service. T is a resource type (TextAsset, ObjectTemplate, TextureAsset, SoundAsset) for the
/// load forms and, for the forms that place a copy in the scene, SceneObject or a component type on the template's
/// root. Loads that find nothing give nullptr; only the placing forms log, with "prefab to spawn is null " + the
/// path (also when the copy's root has no T: that copy is destroyed again). Main thread only.
class IResourceLoader
{
public:
	virtual ~IResourceLoader() = default;

	/// The resource at fullPath; nullptr when there is none or it is of another kind.
	template <class T>
	std::shared_ptr<const T> LoadResource(std::string_view fullPath)
	{
		return std::static_pointer_cast<const T>(Load(fullPath, T::StaticKind));
	}
	/// LoadResource(path + name).
	template <class T>
	std::shared_ptr<const T> LoadResource(std::string_view path, std::string_view name)
	{
		return LoadResource<T>(std::string(path) + std::string(name));
	}
	/// A new copy of the template at fullPath under parent, keeping the template's world pose when
	/// worldPositionStays; its T, or nullptr (logged) when there is no template or no T.
	template <class T>
	T* LoadResourceOnScene(std::string_view fullPath, platform::core::Transform* parent, bool worldPositionStays)
	{
		return Spawn<T>(LoadResource<platform::core::ObjectTemplate>(fullPath).get(), fullPath,
		                SpawnPlacement::Under(parent, worldPositionStays));
	}
	/// A new copy of the template at fullPath at a world position and rotation under parent; as above.
	template <class T>
	T* LoadResourceOnScene(std::string_view fullPath, platform::math::Vector3 position,
	                       platform::math::Quaternion rotation, platform::core::Transform* parent)
	{
		return Spawn<T>(LoadResource<platform::core::ObjectTemplate>(fullPath).get(), fullPath,
		                SpawnPlacement::At(position, rotation, parent));
	}
	/// Loads fullPath on a later frame and then calls callback (may be empty) with the resource, or with nullptr
	/// when there is none or it is of another kind.
	template <class T>
	void LoadResourceAsync(std::string_view fullPath, std::function<void(std::shared_ptr<const T>)> callback)
	{
		LoadAsync(fullPath, T::StaticKind,
		          [typed = std::move(callback)](const std::shared_ptr<const platform::core::Resource>& resource)
		          {
					  if (typed)
					  {
						  typed(std::static_pointer_cast<const T>(resource));
					  }
				  });
	}
	/// LoadResourceAsync(path + name, callback).
	template <class T>
	void LoadResourceAsync(std::string_view path, std::string_view name,
	                       std::function<void(std::shared_ptr<const T>)> callback)
	{
		LoadResourceAsync<T>(std::string(path) + std::string(name), std::move(callback));
	}
	/// Loads the template at fullPath on a later frame, places a copy as LoadResourceOnScene does and calls
	/// callback (may be empty) with its T, or with nullptr (logged) when there is no template or no T.
	template <class T>
	void LoadResourceOnSceneAsync(std::string_view fullPath, std::function<void(T*)> callback,
	                              platform::core::Transform* parent, bool worldPositionStays)
	{
		SpawnAsync<T>(fullPath, std::move(callback), SpawnPlacement::Under(parent, worldPositionStays));
	}
	/// The same, the copy placed at a world position and rotation under parent.
	template <class T>
	void LoadResourceOnSceneAsync(std::string_view fullPath, std::function<void(T*)> callback,
	                              platform::math::Vector3 position, platform::math::Quaternion rotation,
	                              platform::core::Transform* parent)
	{
		SpawnAsync<T>(fullPath, std::move(callback), SpawnPlacement::At(position, rotation, parent));
	}
	/// Every resource of T's kind under the folder path, sorted by path.
	template <class T>
	std::vector<std::shared_ptr<const T>> LoadAllResources(std::string_view path)
	{
		std::vector<std::shared_ptr<const T>> typed;
		for (std::shared_ptr<const platform::core::Resource>& resource : LoadAll(path, T::StaticKind))
		{
			typed.push_back(std::static_pointer_cast<const T>(std::move(resource)));
		}
		return typed;
	}

protected:
	using ResourceCallback = std::function<void(const std::shared_ptr<const platform::core::Resource>&)>;

	/// The resource of kind at path; nullptr when there is none or it is of another kind.
	virtual std::shared_ptr<const platform::core::Resource> Load(std::string_view path,
	                                                             platform::core::ResourceKind kind) = 0;
	/// Loads on a later frame, then calls callback with the resource or nullptr.
	virtual void LoadAsync(std::string_view path, platform::core::ResourceKind kind, ResourceCallback callback) = 0;
	/// Every resource of kind under the folder path, sorted by path.
	virtual std::vector<std::shared_ptr<const platform::core::Resource>> LoadAll(std::string_view path,
	                                                                             platform::core::ResourceKind kind) = 0;

private:
	/// A copy of source placed as placement says; nullptr (logged) when source is null.
	static platform::core::SceneObject* PlaceCopy(const platform::core::ObjectTemplate* source,
	                                              std::string_view fullPath, const SpawnPlacement& placement);
	/// Logs that the copy has no wanted component and destroys it.
	static void RefuseCopy(platform::core::SceneObject& copy, std::string_view fullPath);

	template <class T>
	static T* Spawn(const platform::core::ObjectTemplate* source, std::string_view fullPath,
	                const SpawnPlacement& placement)
	{
		platform::core::SceneObject* copy = PlaceCopy(source, fullPath, placement);
		if constexpr (std::is_same_v<T, platform::core::SceneObject>)
		{
			return copy;
		}
		else
		{
			T* component = copy != nullptr ? copy->GetComponent<T>() : nullptr;
			if (copy != nullptr && component == nullptr)
			{
				RefuseCopy(*copy, fullPath);
			}
			return component;
		}
	}

	template <class T>
	void SpawnAsync(std::string_view fullPath, std::function<void(T*)> callback, SpawnPlacement placement)
	{
		LoadAsync(fullPath, platform::core::ResourceKind::Template,
		          [path = std::string(fullPath), typed = std::move(callback),
		           placement](const std::shared_ptr<const platform::core::Resource>& resource)
		          {
					  T* spawned =
						  Spawn<T>(static_cast<const platform::core::ObjectTemplate*>(resource.get()), path, placement);
					  if (typed)
					  {
						  typed(spawned);
					  }
				  });
	}
};

} // namespace Kuv::ResourceLoader
