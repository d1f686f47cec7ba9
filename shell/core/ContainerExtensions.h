#pragma once

#include "shell/core/ComponentSingletonProviders.h"
#include "shell/core/ConfigAssetProviders.h"
#include "shell/core/Container.h"
#include "shell/core/SceneProviders.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace DependencyInjection
{

/// Registrations of the scene-side providers. Each stores its provider under (T, name) through
/// Container::RegisterProvider, replacing an earlier registration, and returns the container; the two-type forms
/// store under T a provider over TDerived.
struct ContainerExtensions
{
	using Container = DependencyInjectionCore::Container;
	using RegistrationName = DependencyInjectionCore::RegistrationName;

	/// The object at a mask path (or its transform, or its first T) on every resolve.
	template <class T>
	static Container& RegisterSceneObject(Container& container, std::string path, RegistrationName name = {})
	{
		return container.RegisterProvider<T, T>(std::make_unique<ScenePathProvider<T>>(std::move(path)),
		                                        std::move(name));
	}
	/// A new copy of the object template at resourcePath (its first TDerived) on every resolve.
	template <class T, class TDerived = T>
	static Container& RegisterResourceObject(Container& container, std::string resourcePath, RegistrationName name = {})
	{
		return container.RegisterProvider<T, TDerived>(
			std::make_unique<ResourceObjectProvider<TDerived>>(std::move(resourcePath)), std::move(name));
	}
	/// A copy of the asset "Singleton/<short name of T>" (or a default one), made on the first resolve and built
	/// up once.
	template <class T>
	static Container& RegisterConfigAsset(Container& container, RegistrationName name = {})
	{
		return container.RegisterProvider<T, T>(std::make_unique<ConfigAssetProvider<T>>(), std::move(name));
	}
	/// The shared asset at fullPath (or a default one), made now unless lazyInit; never built up.
	template <class T>
	static Container& RegisterConfigAssetLazyOrNot(Container& container, RegistrationName name, bool lazyInit,
	                                               std::optional<std::string> fullPath)
	{
		return container.RegisterProvider<T, T>(
			std::make_unique<ConfigAssetProviderLazyOrNot<T>>(std::move(fullPath), lazyInit), std::move(name));
	}
	/// The one TDerived of the process, found, copied from "Singleton/<short name>" or made, built up once per new
	/// instance; kept across scene loads when persistent.
	template <class T, class TDerived = T>
	static Container& RegisterComponentSingleton(Container& container, RegistrationName name = {},
	                                             bool persistent = false)
	{
		return container.RegisterProvider<T, TDerived>(
			std::make_unique<ComponentSingletonProvider<TDerived>>(persistent), std::move(name));
	}
	/// A TDerived copied from the template at fullPath or made on a new object, now unless lazyInit; never built up.
	template <class T, class TDerived = T>
	static Container& RegisterComponentSingletonLazyOrNot(Container& container, RegistrationName name, bool persistent,
	                                                      bool lazyInit, std::optional<std::string> fullPath)
	{
		return container.RegisterProvider<T, TDerived>(
			std::make_unique<ComponentSingletonProviderLazyOrNot<TDerived>>(persistent, std::move(fullPath), lazyInit),
			std::move(name));
	}
	/// The first TDerived on the active objects carrying tag, on every resolve.
	template <class T, class TDerived = T>
	static Container& RegisterSceneTag(Container& container, std::string tag, RegistrationName name = {})
	{
		return container.RegisterProvider<T, TDerived>(
			std::make_unique<SceneSearchByTagProvider<TDerived>>(std::move(tag)), std::move(name));
	}
	/// The first active loaded TDerived, or none without an error, on every resolve.
	template <class T, class TDerived = T>
	static Container& RegisterSceneType(Container& container, RegistrationName name = {})
	{
		return container.RegisterProvider<T, TDerived>(std::make_unique<SceneSearchByTypeProvider<TDerived>>(),
		                                               std::move(name));
	}
};

} // namespace DependencyInjection
