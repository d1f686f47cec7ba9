#pragma once

#include "libs/utils/IResourceLoader.h"

namespace Kuv::ResourceLoader
{

/// The resource loader over the platform's resource loading (Resources): paths relative to the resource root,
/// cached loads, asynchronous loads completed on a later frame. Stateless.
class ResourceLoader final : public IResourceLoader
{
protected:
	std::shared_ptr<const platform::core::Resource> Load(std::string_view path,
	                                                     platform::core::ResourceKind kind) override;
	void LoadAsync(std::string_view path, platform::core::ResourceKind kind, ResourceCallback callback) override;
	std::vector<std::shared_ptr<const platform::core::Resource>> LoadAll(std::string_view path,
	                                                                     platform::core::ResourceKind kind) override;
};

} // namespace Kuv::ResourceLoader
