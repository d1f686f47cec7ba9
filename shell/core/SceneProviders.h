#pragma once

#include "libs/utils/TypeNames.h"
#include "platform/core/Component.h"
#include "platform/core/Instantiate.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/TypeId.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerException.h"
#include "shell/core/IObjectProvider.h"
#include "shell/core/SceneObjectFinders.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Providers that find or make scene objects on every resolve and keep nothing. Each throws ContainerException
// when it has nothing to give; the container reports that and yields none. T is SceneObject, Transform, a
// component type or an interface that components implement.
namespace DependencyInjection
{

namespace detail
{

template <class T>
std::string QuotedFullName()
{
	return "\"" + TavrikLib::Utils::TypeNames::Full(platform::runtime::TypeId::Of<T>()) + "\"";
}

/// object itself, its transform, or its first component that is a T.
template <class T>
T* ViewOf(platform::core::SceneObject& object)
{
	if constexpr (std::is_same_v<T, platform::core::SceneObject>)
	{
		return &object;
	}
	else if constexpr (std::is_same_v<T, platform::core::Transform>)
	{
		return &object.GetTransform();
	}
	else
	{
		return object.GetComponent<T>();
	}
}

} // namespace detail

/// The object at a mask path (SceneMaskFinder), or its transform, or its first component that is a T.
template <class T>
class ScenePathProvider final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	explicit ScenePathProvider(std::string maskPath) : path(std::move(maskPath)) {}

	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& /*container*/) override
	{
		platform::core::SceneObject& object = SceneMaskFinder().Find(path);
		T* found = detail::ViewOf<T>(object);
		if (found == nullptr)
		{
			throw DependencyInjectionCore::ContainerException("Can't find component " + detail::QuotedFullName<T>() +
			                                                  " of game object \"" + path + "\"");
		}
		return DependencyInjectionCore::Borrowed(found);
	}

private:
	std::string path;
};

/// A new copy of the object template at a resource path on every resolve: the copy itself for SceneObject, else
/// the first T on its root (none when it has none; the copy stays).
template <class T>
class ResourceObjectProvider final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	explicit ResourceObjectProvider(std::string resourcePath) : path(std::move(resourcePath)) {}

	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& /*container*/) override
	{
		std::shared_ptr<const platform::core::ObjectTemplate> source =
			platform::core::Resources::Load<platform::core::ObjectTemplate>(path);
		if (source == nullptr)
		{
			throw DependencyInjectionCore::ContainerException("Can't instantiate the missing object template \"" +
			                                                  path + "\"");
		}
		return DependencyInjectionCore::Borrowed(detail::ViewOf<T>(platform::core::Instantiate(*source)));
	}

private:
	std::string path;
};

/// The first T on the active objects with a tag, in find order. When several objects carry the tag, those with
/// no component besides their transform are skipped.
template <class T>
class SceneSearchByTagProvider final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	explicit SceneSearchByTagProvider(std::string objectTag) : tag(std::move(objectTag)) {}

	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& /*container*/) override
	{
		const std::vector<platform::core::SceneObject*> tagged = platform::core::SceneObject::FindObjectsWithTag(tag);
		if (tagged.empty())
		{
			throw DependencyInjectionCore::ContainerException("Can't find game object with tag \"" + tag + "\"");
		}
		for (platform::core::SceneObject* object : tagged)
		{
			if (tagged.size() > 1 && object->Components().size() < 2)
			{
				continue;
			}
			if (T* found = detail::ViewOf<T>(*object))
			{
				return DependencyInjectionCore::Borrowed(found);
			}
		}
		throw DependencyInjectionCore::ContainerException("Can't find component " + detail::QuotedFullName<T>() +
		                                                  " of game object with tag \"" + tag + "\"");
	}

private:
	std::string tag;
};

/// The first active loaded T in find order, or none (no error).
template <class T>
class SceneSearchByTypeProvider final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& /*container*/) override
	{
		return DependencyInjectionCore::Borrowed(platform::core::EngineObject::FindObjectOfType<T>());
	}
};

/// The first active loaded T in find order; throws "Can't find component "<T>"!" when there is none.
template <class T>
class SceneObjectProvider final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& /*container*/) override
	{
		T* found = platform::core::EngineObject::FindObjectOfType<T>();
		if (found == nullptr)
		{
			throw DependencyInjectionCore::ContainerException("Can't find component " + detail::QuotedFullName<T>() +
			                                                  "!");
		}
		return DependencyInjectionCore::Borrowed(found);
	}
};

} // namespace DependencyInjection
