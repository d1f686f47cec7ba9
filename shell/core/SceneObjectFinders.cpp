/*
 * Resolves textual paths to scene objects, either through the engine's own find or by walking a
 * mask path one segment at a time. The mask walk validates and splits the whole path before it
 * touches the scene, finds the first object by name, then steps from parent to child. A lookup
 * that finds nothing ends in a ContainerException, so callers always receive a live reference.
 */
#include "shell/core/SceneObjectFinders.h"

#include "platform/core/Transform.h"
#include "shell/core/ContainerException.h"

namespace DependencyInjection
{

namespace
{

using DependencyInjectionCore::ContainerException;
using platform::core::SceneObject;

std::string Quoted(std::string_view text)
{
	return "\"" + std::string(text) + "\"";
}

struct SplitMaskPath
{
	bool RootsOnly = false;
	// Views into the caller's path, valid only as long as that text lives.
	std::vector<std::string_view> Segments;
};

SplitMaskPath SplitPath(std::string_view path)
{
	SplitMaskPath split;
	std::string_view rest = path;
	if (rest.starts_with(SceneMaskFinder::PathSeparator))
	{
		split.RootsOnly = true;
		rest.remove_prefix(1);
	}
	while (true)
	{
		const std::size_t separator = rest.find(SceneMaskFinder::PathSeparator);
		// With no separator left, find gives npos and substr takes the whole remainder as the last
		// segment.
		split.Segments.push_back(rest.substr(0, separator));
		if (separator == std::string_view::npos)
		{
			break;
		}
		rest.remove_prefix(separator + 1);
	}
	for (std::string_view segment : split.Segments)
	{
		if (segment.empty())
		{
			throw ContainerException("Invalid path: " + std::string(path));
		}
	}
	if (split.Segments.front() == SceneMaskFinder::AnyActiveMask)
	{
		throw ContainerException("Path can't start with symbol " + Quoted(SceneMaskFinder::AnyActiveMask) + "!");
	}
	return split;
}

SceneObject* GetFirstActiveChild(const SceneObject& object)
{
	const platform::core::Transform& transform = object.GetTransform();
	for (int i = 0; i < transform.ChildCount(); ++i)
	{
		SceneObject& child = transform.GetChild(i).Object();
		if (child.ActiveInHierarchy())
		{
			return &child;
		}
	}
	return nullptr;
}

} // namespace

SceneObject& SceneDefaultFinder::Find(std::string_view path)
{
	SceneObject* found = SceneObject::Find(path);
	if (found == nullptr)
	{
		throw ContainerException("Can't find game object " + Quoted(path));
	}
	return *found;
}

SceneObject& SceneMaskFinder::Find(std::string_view path)
{
	const SplitMaskPath split = SplitPath(path);
	const std::string_view first = split.Segments.front();
	SceneObject* node = split.RootsOnly ? SceneObject::FindRoot(first) : SceneObject::Find(first);
	if (node == nullptr)
	{
		throw ContainerException(
			"Can't find game object " +
			Quoted((split.RootsOnly ? std::string(PathSeparator) : std::string()) + std::string(first)));
	}
	for (std::size_t i = 1; i < split.Segments.size(); ++i)
	{
		const std::string_view segment = split.Segments[i];
		SceneObject* next = nullptr;
		if (segment == AnyActiveMask)
		{
			next = GetFirstActiveChild(*node);
		}
		else if (platform::core::Transform* child = node->GetTransform().Find(segment))
		{
			next = &child->Object();
		}
		if (next == nullptr)
		{
			// node is still the last object reached, so the message shows how far the walk came:
			// with B missing under root A it names "/A/B".
			throw ContainerException("Can't find game object " +
			                         Quoted(GetFullPath(*node) + std::string(PathSeparator) + std::string(segment)));
		}
		node = next;
	}
	return *node;
}

std::string SceneMaskFinder::GetFullPath(const SceneObject& object)
{
	std::string path(PathSeparator);
	path += object.FullPath();
	return path;
}

} // namespace DependencyInjection
