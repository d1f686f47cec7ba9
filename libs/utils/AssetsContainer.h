#pragma once

#include "libs/utils/TypeNames.h"
#include "platform/core/ConfigAsset.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/runtime/TypeId.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zarnok
{

/// A configuration asset that maps types to resource path prefixes and loads resources by file name under them.
/// Prefixes are kept in insertion order. Main thread only.
class AssetsContainer : public platform::core::ConfigAsset
{
public:
	/// Sets the path prefix of type T (a resource type), replacing an earlier one of T in place.
	template <class T>
	void RegisterPath(std::string_view path)
	{
		RegisterPath(platform::runtime::TypeId::Of<T>(), path);
	}
	/// The prefix of the first entry, in insertion order, whose type is T or a class T derives from (by the type
	/// registry); "" when none matches.
	template <class T>
	std::string GetCachedPath() const
	{
		return GetCachedPath(platform::runtime::TypeId::Of<T>());
	}
	/// The resource at prefix + fileName as a T; nullptr with the error "There is no asset at path 'Resources/<prefix>'
	/// with name '<fileName>' matching type '<T>'" when there is none.
	template <class T>
	std::shared_ptr<const T> Get(std::string_view fileName) const
	{
		std::shared_ptr<const T> asset;
		TryGet<T>(fileName, asset);
		return asset;
	}
	/// The same load: true with the asset, or false (logged as Get does) with asset cleared.
	template <class T>
	bool TryGet(std::string_view fileName, std::shared_ptr<const T>& asset) const
	{
		const std::string prefix = GetCachedPath<T>();
		asset = platform::core::Resources::Load<T>(prefix + std::string(fileName));
		if (asset == nullptr)
		{
			platform::core::Log::Error("There is no asset at path 'Resources/" + prefix + "' with name '" +
			                           std::string(fileName) + "' matching type '" +
			                           TavrikLib::Utils::TypeNames::Short(platform::runtime::TypeId::Of<T>()) + "'");
		}
		return asset != nullptr;
	}

private:
	void RegisterPath(platform::runtime::TypeId type, std::string_view path);
	std::string GetCachedPath(platform::runtime::TypeId type) const;

	std::vector<std::pair<platform::runtime::TypeId, std::string>> loadPathes;
};

} // namespace Zarnok
