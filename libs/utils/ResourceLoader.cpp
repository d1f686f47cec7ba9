/*
 * Loads resources by path and places copies of object templates in the scene. The ResourceLoader
 * methods pass their arguments straight on to the engine's Resources, whereas PlaceCopy and
 * RefuseCopy are steps for spawning: one makes the copy, the other destroys a copy that is not
 * wanted. Both log an error with the path when they refuse.
 */
#include "libs/utils/ResourceLoader.h"

#include "platform/core/EngineObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace Kuv::ResourceLoader
{

platform::core::SceneObject* IResourceLoader::PlaceCopy(const platform::core::ObjectTemplate* source,
                                                        std::string_view fullPath, const SpawnPlacement& placement)
{
	// A null source is logged and answered with null, so callers must test the result before using
	// it.
	if (source == nullptr)
	{
		platform::core::Log::Error("prefab to spawn is null " + std::string(fullPath));
		return nullptr;
	}
	// With a pose, WorldPositionStays is not read; without one, Position and Rotation are not
	// read.
	if (placement.HasPose)
	{
		return &platform::core::Instantiate(*source, placement.Position, placement.Rotation, placement.Parent);
	}
	return &platform::core::Instantiate(*source, placement.Parent, placement.WorldPositionStays);
}

void IResourceLoader::RefuseCopy(platform::core::SceneObject& copy, std::string_view fullPath)
{
	// This is the same text PlaceCopy logs for a null source, so the log alone doesn't tell the
	// two cases apart. The caller must not use copy afterwards.
	platform::core::Log::Error("prefab to spawn is null " + std::string(fullPath));
	platform::core::EngineObject::DestroyNow(copy);
}

std::shared_ptr<const platform::core::Resource> ResourceLoader::Load(std::string_view path,
                                                                     platform::core::ResourceKind kind)
{
	return platform::core::Resources::Load(path, kind);
}

void ResourceLoader::LoadAsync(std::string_view path, platform::core::ResourceKind kind, ResourceCallback callback)
{
	platform::core::Resources::LoadAsync(path, kind, std::move(callback));
}

std::vector<std::shared_ptr<const platform::core::Resource>> ResourceLoader::LoadAll(std::string_view path,
                                                                                     platform::core::ResourceKind kind)
{
	return platform::core::Resources::LoadAll(path, kind);
}

} // namespace Kuv::ResourceLoader
