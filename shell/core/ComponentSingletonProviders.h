#pragma once

#include "libs/utils/TypeNames.h"
#include "platform/core/EngineObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/TypeId.h"
#include "shell/core/Container.h"
#include "shell/core/IObjectProvider.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Providers of components that exist once per process (T is a component type). Each keeps its component until it
// is destroyed; the next resolve then finds or makes a new one.
namespace DependencyInjection
{

namespace detail
{

/// Makes a new object named after the full name of T with a new T (which wakes inside).
template <class T>
T& MakeOnNewObject()
{
	platform::core::SceneObject& object =
		platform::core::SceneObject::Create(TavrikLib::Utils::TypeNames::Full(platform::runtime::TypeId::Of<T>()));
	return object.AddComponent<T>();
}

/// The T on the root of a new copy of source; nullptr (the copy stays) when it has none.
template <class T>
T* CopyOfTemplate(const platform::core::ObjectTemplate& source)
{
	platform::core::SceneObject& copy = platform::core::Instantiate(source);
	copy.SetName(TavrikLib::Utils::TypeNames::Full(platform::runtime::TypeId::Of<T>()));
	return copy.GetComponent<T>();
}

} // namespace detail

/// The one T of the process: the active one in the loaded scenes (the first, with a logged error, when there are
/// several), else one copied from the template "Singleton/<short name of T>", else a new one on a new object.
/// A component made on a new object is built up on its first resolve; one found in the scene or copied from the
/// template is handed out as it is first and built up on its second resolve, so that services registered between
/// the two reach it. The provider builds up at most once in its life: a replacement found or made after the first
/// instance was destroyed is never built up by it. With persistent the object is kept across scene loads.
template <class T>
class ComponentSingletonProvider final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	explicit ComponentSingletonProvider(bool keepAcrossLoads) : persistent(keepAcrossLoads) {}

	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& container) override
	{
		T* current = instance.Get();
		if (current == nullptr)
		{
			if (T* found = FindInScene())
			{
				instance = found;
				return DependencyInjectionCore::Borrowed(found);
			}
			if (auto source =
			        platform::core::Resources::Load<platform::core::ObjectTemplate>("Singleton/" + ShortName()))
			{
				T* copied = detail::CopyOfTemplate<T>(*source);
				instance = copied;
				if (copied != nullptr && persistent)
				{
					platform::core::EngineObject::KeepAcrossSceneLoads(copied->Object());
				}
				return DependencyInjectionCore::Borrowed(copied);
			}
			current = &detail::MakeOnNewObject<T>();
			instance = current;
		}
		if (!inited)
		{
			inited = true;
			container.BuildUp<T>(*current);
		}
		if (persistent)
		{
			platform::core::EngineObject::KeepAcrossSceneLoads(current->Object());
		}
		return DependencyInjectionCore::Borrowed(current);
	}

private:
	static std::string ShortName() { return TavrikLib::Utils::TypeNames::Short(platform::runtime::TypeId::Of<T>()); }

	static T* FindInScene()
	{
		const std::vector<T*> existing = platform::core::EngineObject::FindObjectsOfType<T>();
		if (existing.size() > 1)
		{
			platform::core::Log::Error(
				"[Singleton] Something went really wrong  - there should never be more than 1 singleton with type " +
				ShortName() + " Reopenning the scene might fix it.");
		}
		return existing.empty() ? nullptr : existing.front();
	}

	platform::core::Handle<T> instance;
	bool inited = false;
	bool persistent;
};

/// A T copied from the template at fullPath, or on a new object when there is no path, no template or no T on the
/// copy (logged warning; that copy stays); made at construction unless lazyInit, else on the first resolve. Kept
/// across scene loads with persistent. Never searches the scene and never builds up.
template <class T>
class ComponentSingletonProviderLazyOrNot final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	ComponentSingletonProviderLazyOrNot(bool keepAcrossLoads, std::optional<std::string> templatePath, bool lazyInit)
		: persistent(keepAcrossLoads)
		, fullPath(std::move(templatePath))
	{
		if (!lazyInit)
		{
			instance = &Make();
		}
	}

	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& /*container*/) override
	{
		if (T* alive = instance.Get())
		{
			return DependencyInjectionCore::Borrowed(alive);
		}
		T& made = Make();
		instance = &made;
		return DependencyInjectionCore::Borrowed(&made);
	}

private:
	T& Make() const
	{
		T* made = nullptr;
		if (fullPath)
		{
			if (auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(*fullPath))
			{
				made = platform::core::Instantiate(*source).template GetComponent<T>();
			}
			if (made == nullptr)
			{
				const std::string typeName = TavrikLib::Utils::TypeNames::Full(platform::runtime::TypeId::Of<T>());
				platform::core::Log::Warning("Template at '" + *fullPath + "' failed to load or has no " + typeName +
				                             "; creating a new scene object with a " + typeName);
			}
		}
		if (made == nullptr)
		{
			made = &detail::MakeOnNewObject<T>();
		}
		if (persistent)
		{
			platform::core::EngineObject::KeepAcrossSceneLoads(made->Object());
		}
		return *made;
	}

	platform::core::Handle<T> instance;
	bool persistent;
	std::optional<std::string> fullPath;
};

} // namespace DependencyInjection
