#pragma once

#include <string>
#include <string_view>

namespace platform::core
{

/// Base of configuration assets: typed records read from JSON documents ({"type": "<registered type name>",
/// fields...}) by ConfigAssets. Derived types are copyable (ConfigAssets::Copy copies them) and default-constructible
/// (CreateEmpty, loading). The game treats loaded ones as read-only.
class ConfigAsset
{
public:
	virtual ~ConfigAsset() = default;

	/// The asset's name: the last segment of the path it was loaded from, the name given to CreateEmpty, or the
	/// original's name followed by "(Clone)" for a copy.
	const std::string& Name() const { return name; }
	void SetName(std::string_view value) { name = std::string(value); }

protected:
	ConfigAsset() = default;
	ConfigAsset(const ConfigAsset&) = default;
	ConfigAsset& operator=(const ConfigAsset&) = default;

private:
	std::string name;
};

} // namespace platform::core
