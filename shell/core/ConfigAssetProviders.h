#pragma once

#include "libs/utils/TypeNames.h"
#include "platform/core/ConfigAssets.h"
#include "platform/core/Log.h"
#include "platform/runtime/TypeId.h"
#include "shell/core/Container.h"
#include "shell/core/IObjectProvider.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

// Providers of configuration assets (T derives from platform::core::ConfigAsset and is a registered asset type).
// Configuration assets are read-only by convention.
namespace DependencyInjection
{

/// An independent copy of the asset "Singleton/<short name of T>", or a new default one named after the full name
/// of T when that does not load; made on the first resolve, built up as T once and kept.
template <class T>
class ConfigAssetProvider final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& container) override
	{
		if (instance == nullptr)
		{
			const platform::runtime::TypeId type = platform::runtime::TypeId::Of<T>();
			std::shared_ptr<const T> loaded =
				platform::core::ConfigAssets::Load<T>("Singleton/" + TavrikLib::Utils::TypeNames::Short(type));
			instance = loaded != nullptr
			               ? platform::core::ConfigAssets::Copy(*loaded)
			               : platform::core::ConfigAssets::CreateEmpty<T>(TavrikLib::Utils::TypeNames::Full(type));
		}
		if (!inited)
		{
			inited = true;
			container.BuildUp<T>(*instance);
		}
		return instance;
	}

private:
	std::shared_ptr<T> instance;
	bool inited = false;
};

/// The shared asset at fullPath itself (not a copy), or a new default one named after the full name of T when
/// there is no path or it does not load (logged warning); made at construction unless lazyInit, else on the first
/// resolve. Never built up.
template <class T>
class ConfigAssetProviderLazyOrNot final : public DependencyInjectionCore::IObjectProvider<T>
{
public:
	ConfigAssetProviderLazyOrNot(std::optional<std::string> assetPath, bool lazyInit) : fullPath(std::move(assetPath))
	{
		if (!lazyInit)
		{
			instance = Make();
		}
	}

	std::shared_ptr<T> GetObject(DependencyInjectionCore::Container& /*container*/) override
	{
		if (instance == nullptr)
		{
			instance = Make();
		}
		return instance;
	}

private:
	std::shared_ptr<T> Make() const
	{
		const std::string typeName = TavrikLib::Utils::TypeNames::Full(platform::runtime::TypeId::Of<T>());
		if (fullPath)
		{
			if (std::shared_ptr<const T> loaded = platform::core::ConfigAssets::Load<T>(*fullPath))
			{
				// The shared asset itself, as every holder of this path sees it; nobody writes configuration assets.
				return std::const_pointer_cast<T>(loaded);
			}
			platform::core::Log::Warning("Config of type " + typeName + " failed to load from '" + *fullPath +
			                             "'; creating a new instance of " + typeName);
		}
		return platform::core::ConfigAssets::CreateEmpty<T>(typeName);
	}

	std::shared_ptr<T> instance;
	std::optional<std::string> fullPath;
};

} // namespace DependencyInjection
