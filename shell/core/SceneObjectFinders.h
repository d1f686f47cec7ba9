#pragma once

#include "platform/core/SceneObject.h"

#include <string>
#include <string_view>
#include <vector>

namespace DependencyInjection
{

/// Finds a scene object by a path; throws DependencyInjectionCore::ContainerException when there is none.
class ISceneObjectFinder
{
public:
	virtual ~ISceneObjectFinder() = default;
	virtual platform::core::SceneObject& Find(std::string_view path) = 0;
};

/// The engine's find of an active object by name or "Root/Child" path.
class SceneDefaultFinder final : public ISceneObjectFinder
{
public:
	/// Throws with "Can't find game object "<path>"" when there is none.
	platform::core::SceneObject& Find(std::string_view path) override;
};

/// Mask paths: "/"-separated object names, optionally starting with "/" (then the first name is a root object,
/// else any active object of that name at any depth), where a segment "*" stands for the first child that is
/// active in the hierarchy and any other segment for the direct child of that name (inactive ones too).
class SceneMaskFinder final : public ISceneObjectFinder
{
public:
	static constexpr std::string_view PathSeparator = "/";
	static constexpr std::string_view AnyActiveMask = "*";

	/// Throws with "Invalid path: <path>" for an empty segment, "Path can't start with symbol "*"!" for a leading
	/// "*", "Can't find game object "<first>"" ("/<first>" for a root search) when the first object is missing, and
	/// "Can't find game object "<full path reached>/<segment>"" when a later step finds nothing.
	platform::core::SceneObject& Find(std::string_view path) override;

	/// "/" followed by the names from the root down to object, joined by "/".
	static std::string GetFullPath(const platform::core::SceneObject& object);
};

} // namespace DependencyInjection
