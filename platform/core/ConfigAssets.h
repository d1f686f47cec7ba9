#pragma once

#include "platform/core/ConfigAsset.h"
#include "platform/runtime/TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform::core
{

/// A configuration asset type that documents may name in "type" (registered through DocumentTypes).
struct ConfigAssetType
{
	const runtime::TypeInfo* Info = nullptr;
	const std::type_info* CppType = nullptr;
	/// A new default-valued asset of the type.
	std::shared_ptr<ConfigAsset> (*Create)() = nullptr;
	/// The asset as a pointer to the registered type, the owner its fields are addressed from.
	void* (*FieldOwner)(ConfigAsset& asset) = nullptr;
};

/// Loading of configuration assets from resource paths ("Configs/ShootingConfig", "Singleton/ZarnokConfig"): the
/// document names a registered type; its other members set that type's serialisable fields (unknown ones follow
/// DocumentValidator::StrictFields). One shared instance per path, until the resource root changes or ClearCache.
/// Main thread only.
class ConfigAssets
{
public:
	/// The shared asset at path, when its type is T or derives from it. nullptr (logged error) when the path is
	/// refused, the file is missing, malformed, names an unknown type or another type, or a field fails to read.
	/// The caller then uses its defaults.
	template <class T>
	requires std::is_base_of_v<ConfigAsset, T>
	static std::shared_ptr<const T> Load(std::string_view path)
	{
		std::shared_ptr<const ConfigAsset> asset = LoadAsset(path);
		auto typed = std::dynamic_pointer_cast<const T>(asset);
		if (asset != nullptr && typed == nullptr)
		{
			ReportTypeMismatch(path, *asset, runtime::TypeId::Of<T>().CompilerName());
		}
		return typed;
	}
	/// An independent copy of asset (every field copied), named after it plus "(Clone)".
	template <class T>
	requires std::is_base_of_v<ConfigAsset, T>
	static std::shared_ptr<T> Copy(const T& asset)
	{
		auto copy = std::make_shared<T>(asset);
		copy->SetName(asset.Name() + "(Clone)");
		return copy;
	}
	/// A new default-valued asset named name.
	template <class T>
	requires std::is_base_of_v<ConfigAsset, T>
	static std::shared_ptr<T> CreateEmpty(std::string_view name)
	{
		auto created = std::make_shared<T>();
		created->SetName(name);
		return created;
	}
	/// Forgets every shared asset; holders keep theirs.
	static void ClearCache();

	/// Writes the members that the JSON object `json` names onto asset (its registered type's serialisable
	/// fields; "type" is ignored), leaving the others as they are. All or nothing: the errors (malformed text, an
	/// unknown member under strict fields, a value a field cannot take) are returned and asset is then unchanged.
	static std::vector<std::string> Populate(ConfigAsset& asset, std::string_view json);

	/// Adds a type; asserts that it is complete and not added before (by type or name).
	static void AddType(const ConfigAssetType& type);
	/// The type with this short or full name; nullptr when none.
	static const ConfigAssetType* FindType(std::string_view name);

private:
	/// The shared asset at path; nullptr (logged) on failure.
	static std::shared_ptr<const ConfigAsset> LoadAsset(std::string_view path);
	/// Logs that the asset at path is not of the wanted type.
	static void ReportTypeMismatch(std::string_view path, const ConfigAsset& asset, std::string_view wanted);
};

} // namespace platform::core
